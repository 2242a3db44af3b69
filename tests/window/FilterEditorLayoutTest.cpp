// SPDX-License-Identifier: ISC
// The filter editor's window offscreen: its size before open, the four
// controls with their places, tags, pictures and outlines, and what it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CQNAnimKnob.h"
#include "CQNOnOffButton.h"
#include "EditorPicture.h"
#include "OffscreenRender.h"
#include "VodrinFilter.h"
#include "VodrinFilterEditor.h"

namespace {

using VSTGUI::CRect;

// Not an X window: the frame draws offscreen.
void* const OFFSCREEN_WINDOW = reinterpret_cast<void*>(0x1);

class WindowFilterEditor : public ::testing::Test {
protected:
    // Declared before the editor, which keeps a pointer to it: members are destroyed in reverse
    // order, so the editor goes first.
    std::unique_ptr<QNEffect> effect{createQNEffect(2, 0)};
    VodrinFilterEditor editor{effect.get()};

    // Needs an open editor, since there is no frame before open or after close.
    Picture drawn() {
        VSTGUI::FrameImage image = VSTGUI::renderFrame(*editor.getFrame());
        Picture picture;
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        picture.pixels = image.pixels;
        return picture;
    }
};

TEST_F(WindowFilterEditor, RectIsTheBackgroundsBeforeOpen) {
    const Picture background = loadEditorImage(1000);
    // An unreadable file gives an empty picture; stopping here tells that apart from a wrong rect.
    ASSERT_GT(background.width, 0);
    VSTGUI::ERect* rect = nullptr;
    ASSERT_TRUE(editor.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, background.height);
    EXPECT_EQ(rect->right, background.width);
    // The committed background: 456 x 196.
    EXPECT_EQ(rect->bottom, 196);
    EXPECT_EQ(rect->right, 456);
    // Asking for the size must not build the frame.
    EXPECT_EQ(editor.getFrame(), nullptr);
}

TEST_F(WindowFilterEditor, ControlsSitWhereTheLayoutPutsThem) {
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    ASSERT_NE(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getFrame()->getViewSize(), CRect(0, 0, 456, 196));
    // Knob strip 56 x (61 * 57), button strips 28 x (2 * 28).
    struct Expected {
        const char* type;
        long tag;
        CRect rect;
        CRect outline;
        int32_t shape;
    };
    // In the order the editor lists its controls, which is not tag order: tag 3 comes before tag
    // 2. A rect is the place plus one picture's size, so the first knob spans 62 to 62 + 56 = 118
    // and 50 to 50 + 57 = 107. Outlines are relative to the control; a knob's lies one pixel
    // inside its 56 x 57 picture.
    const Expected table[] = {
        {"CQNAnimKnob", 0, CRect(62, 50, 118, 107), CRect(1, 1, 55, 56), HIGHLIGHT_ELLIPSE},
        {"CQNAnimKnob", 1, CRect(337, 50, 393, 107), CRect(1, 1, 55, 56), HIGHLIGHT_ELLIPSE},
        {"CQNOnOffButton", 3, CRect(152, 117, 180, 145), CRect(0, 0, 28, 28), HIGHLIGHT_RECTANGLE},
        {"CQNOnOffButton", 2, CRect(277, 117, 305, 145), CRect(0, 0, 28, 28), HIGHLIGHT_RECTANGLE},
    };
    const auto& controls = editor.getControls();
    // Asserted before the loop indexes the list.
    ASSERT_EQ(controls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Expected& e = table[i];
        VSTGUI::CControl* control = controls[i];
        EXPECT_TRUE(control->isTypeOf(e.type)) << i;
        EXPECT_EQ(control->getTag(), e.tag) << i;
        EXPECT_EQ(control->getViewSize(), e.rect) << i;
        auto* extended = dynamic_cast<CQNExtendedControl*>(control);
        ASSERT_NE(extended, nullptr) << i;
        EXPECT_TRUE(extended->isHighlightEnabled()) << i;
        EXPECT_FALSE(extended->isHighlightOn()) << i;
        EXPECT_EQ(extended->getHighlightRect(), e.outline) << i;
        EXPECT_EQ(extended->getHighlightShape(), e.shape) << i;
        // Each control's default is its parameter's.
        EXPECT_EQ(control->getDefaultValue(),
                  effect->getParameterDefault(static_cast<int32_t>(e.tag)))
            << i;
    }
}

TEST_F(WindowFilterEditor, DrawsTheBackgroundAndTheControlsPictures) {
    // Set before open, so the controls must take their first values from the effect. 0.25 is knob
    // picture 15 (0.25 * 60). Parameters 1 and 3 are left alone and must show their defaults: the
    // middle picture, 30, and on.
    effect->setParameter(0, 0.25f, false, false);
    effect->setParameter(2, 1.0f, false, false);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    EditorLook look;
    look.gainPicture = 15;
    look.freqPicture = 30;
    look.activeOn = true;
    look.freqX10On = true;
    const Picture expected = composeEditor(look);
    const Picture actual = drawn();
    // The sizes are asserted first, so that a wrong size is reported as such and not as a count of
    // pixels.
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    // The live panel between the knobs is transparent in the expected picture and so is not
    // compared.
    EXPECT_EQ(countMismatches(expected, actual, 0, 0, expected.width, expected.height), 0)
        << describeFirstMismatch(expected, actual, 0, 0, expected.width, expected.height);
}

TEST_F(WindowFilterEditor, ReopeningShowsTheCurrentValues) {
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    editor.close();
    EXPECT_EQ(editor.getFrame(), nullptr);
    // Changed while no control exists to be told, so the new values can only show if reopening
    // reads them from the effect.
    effect->setParameter(1, 0.75f, false, false);
    effect->setParameter(3, 0.0f, false, false);
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    // Fetched after the second open, as closing took the earlier frame away.
    const auto& controls = editor.getControls();
    ASSERT_EQ(controls.size(), 4u);
    EXPECT_EQ(controls[0]->getValue(), 0.5f);
    EXPECT_EQ(controls[1]->getValue(), 0.75f);
    // Third in the list but parameter 3, set to 0 above; the fourth is parameter 2, still at its
    // default.
    EXPECT_EQ(controls[2]->getValue(), 0.0f);  // "Active"
    EXPECT_EQ(controls[3]->getValue(), 0.0f);  // "EQ Freq x10"
    EditorLook look;
    // 0.75 gives picture 45. The gain knob and the x10 button keep the look's defaults, 30 and
    // off, which match the untouched parameters.
    look.freqPicture = knobPictureFor(0.75f);
    look.activeOn = false;
    const Picture expected = composeEditor(look);
    const Picture actual = drawn();
    EXPECT_EQ(countMismatches(expected, actual, 0, 0, expected.width, expected.height), 0)
        << describeFirstMismatch(expected, actual, 0, 0, expected.width, expected.height);
}

TEST_F(WindowFilterEditor, OpeningAnOpenEditorBuildsItOnce) {
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    // The second open succeeds as well but adds nothing. The editor's list and the frame's views
    // are both counted, so a control added twice to either would show.
    ASSERT_TRUE(editor.open(OFFSCREEN_WINDOW));
    EXPECT_EQ(editor.getControls().size(), 4u);
    ASSERT_NE(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getFrame()->getNbViews(), 4);
}

}  // namespace
