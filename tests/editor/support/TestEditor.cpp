// SPDX-License-Identifier: ISC
#include "TestEditor.h"

#include <cstdlib>

#include "SyntheticImages.h"

using namespace VSTGUI;

// The system font library keeps its configuration cache for the whole
// process; the leak checker is told to pass over that library alone.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The editor tests draw offscreen: their frames find no display to open a window on.
const bool displayCleared = (unsetenv("DISPLAY"), true);

void registerTestImages() {
    // Each TestEditor calls this, but the static's initialiser runs once per process, so no id is
    // registered twice.
    static const bool registered = [] {
        registerFilmStrip(KNOB_STRIP, 40, 40, KNOB_PICTURES);
        registerFilmStrip(SMALL_KNOB_STRIP, 20, 20, KNOB_PICTURES);
        registerFilmStrip(SLIDER_STRIP, SLIDER_WIDTH, 20, SLIDER_POSITIONS);
        registerFilmStrip(BUTTON_STRIP, 30, 30, 2);
        // The magenta spot contains red, which no picture colour does, so pictureIndexOf answers
        // -1 there and 10 elsewhere.
        registerSpottedPicture(SPLASH_PICTURE, 200, 100, pictureColor(10), MakeCColor(255, 0, 255),
                               10);
        return true;
    }();
    (void)registered;
    (void)displayCleared;
}

}  // namespace

TestEditor::TestEditor(QNEffect* effect) : QNEditor(effect) {
    registerTestImages();
    // The size is set here and not in open, so it is known before any window exists.
    rect.left = 0;
    rect.top = 0;
    rect.right = EDITOR_WIDTH;
    rect.bottom = EDITOR_HEIGHT;
}

TestEditor::~TestEditor() = default;

bool TestEditor::open(void* parentWindow) {
    QNEditor::open(parentWindow);
    // Smaller than the editor, so that the first refresh's sizing shows.
    CFrame* newFrame =
        new CFrame(CRect(0, 0, EDITOR_WIDTH / 2, EDITOR_HEIGHT / 2), parentWindow, this);

    CBitmap* knobStrip = new CBitmap(KNOB_STRIP);
    knob = new CQNAnimKnob(KNOB_RECT, this, 0, KNOB_PICTURES, 40, knobStrip);
    knob->setHighlighting(true, CRect(1, 1, 39, 39), HIGHLIGHT_ELLIPSE);
    addControl(newFrame, knob);
    knobStrip->forget();

    CBitmap* smallStrip = new CBitmap(SMALL_KNOB_STRIP);
    invertedKnob =
        new CQNAnimKnob(INVERTED_KNOB_RECT, this, INVERTED_KNOB_TAG, KNOB_PICTURES, 20, smallStrip);
    invertedKnob->setHighlighting(true, CRect(0, 0, 20, 20), HIGHLIGHT_RECTANGLE);
    addControl(newFrame, invertedKnob);
    smallStrip->forget();

    CBitmap* sliderStrip = new CBitmap(SLIDER_STRIP);
    slider =
        new CQNHorizontalAnimSlider(SLIDER_RECT, this, 1, SLIDER_POSITIONS, 20, SLIDER_POSITIONS,
                                    sliderStrip, CPoint(0, 0), SLIDER_TRAVEL);
    slider->setHighlighting(true, CRect(0, 0, 200, 20), HIGHLIGHT_RECTANGLE);
    addControl(newFrame, slider);
    sliderStrip->forget();

    CBitmap* buttonStrip = new CBitmap(BUTTON_STRIP);
    button = new CQNOnOffButton(BUTTON_RECT, this, 3, buttonStrip);
    button->setHighlighting(true, CRect(0, 0, 28, 28), HIGHLIGHT_RECTANGLE);
    addControl(newFrame, button);
    clipButton = new CQNOnOffButton(CLIP_RECT, this, CLIP_TAG, buttonStrip);
    addControl(newFrame, clipButton);
    buttonStrip->forget();

    meter = new CParamDisplay(METER_RECT);
    meter->setTag(METER_TAG);
    addControl(newFrame, meter);

    label = new CTextLabel(LABEL_RECT);
    label->setTag(1);
    addControl(newFrame, label);

    textEdit = new CTextEdit(TEXT_EDIT_RECT, this, 2);
    addControl(newFrame, textEdit);

    CBitmap* splashPicture = new CBitmap(SPLASH_PICTURE);
    splash = new CQNVersionSplashScreen(SPLASH_CLICK_RECT, this, SPLASH_TAG, splashPicture,
                                        SPLASH_DISPLAY_RECT, CPoint(0, 0));
    addControl(newFrame, splash);
    splashPicture->forget();

    frame = newFrame;
    updateEditor();
    return true;
}

// The frame owns the controls, and these pointers are only borrowed. Clearing them makes a use
// after closing meet null and not a stale address.
void TestEditor::close() {
    QNEditor::close();
    knob = invertedKnob = nullptr;
    slider = nullptr;
    button = clipButton = nullptr;
    meter = nullptr;
    label = nullptr;
    textEdit = nullptr;
    splash = nullptr;
}

void TestEditor::setParameter(long index, float value) {
    parameterHookCalls.emplace_back(index, value);
}

void TestEditor::handleCustomControl(int32_t index, CControl*) {
    customCalls.push_back(index);
}

// The clock is set before opening, so that it is in place for whatever opening does. The pointer
// source belongs to the frame and has to wait until open has made one. Callbacks are cleared last,
// so that tests count only their own.
void EditorTest::SetUp() {
    editor.setTickSource(&ScriptedClock::read, &clock);
    ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
    installPointer();
    effect.callbacks.clear();
}

void EditorTest::installPointer() {
    editor.getFrame()->setPointerSource(&pointer);
}

void EditorTest::TearDown() {
    // A test may already have closed the editor itself.
    if (editor.isOpen()) editor.close();
}

void EditorTest::drag(CPoint from, CPoint to, int steps, long buttons) {
    // The moves are scripted before the press, so that they are ready when click handles it. The
    // last entry, at the end point with no buttons down, is the release that ends the drag.
    script().addDrag(from, to, steps, buttons).add(to, 0);
    click(from);
}

int32_t EditorTest::pictureIndexAt(const FrameImage& image, long x, long y) {
    return pictureIndexOf(image.at(x, y));
}

CPoint centreOf(const CRect& r) {
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
