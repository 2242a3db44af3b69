// SPDX-License-Identifier: ISC
// A small editor over TestEffect with one of each framework control and a
// few kit displays, and a fixture that opens it offscreen with a scripted
// pointer and a scripted clock.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CQNAnimKnob.h"
#include "CQNHorizontalAnimSlider.h"
#include "CQNOnOffButton.h"
#include "CQNVersionSplashScreen.h"
#include "QNEditor.h"
#include "TestEffect.h"

// Image ids of the synthetic pictures.
constexpr long KNOB_STRIP = 2001;
constexpr long SLIDER_STRIP = 2002;
constexpr long BUTTON_STRIP = 2003;
constexpr long SPLASH_PICTURE = 2004;
constexpr long SMALL_KNOB_STRIP = 2005;

constexpr int32_t KNOB_PICTURES = 61;
constexpr int32_t SLIDER_POSITIONS = 11;
// The slider's bitmap is 200 pixels wide and its travel 0.8 of that.
constexpr int32_t SLIDER_WIDTH = 200;
constexpr float SLIDER_TRAVEL = 0.8f;

constexpr int32_t EDITOR_WIDTH = 400;
constexpr int32_t EDITOR_HEIGHT = 300;

// Where each control sits (frame coordinates).
const VSTGUI::CRect KNOB_RECT(10, 10, 50, 50);
const VSTGUI::CRect INVERTED_KNOB_RECT(60, 10, 80, 30);
const VSTGUI::CRect SLIDER_RECT(100, 10, 300, 30);
const VSTGUI::CRect BUTTON_RECT(10, 100, 40, 130);
const VSTGUI::CRect CLIP_RECT(50, 100, 80, 130);
const VSTGUI::CRect METER_RECT(100, 100, 160, 120);
const VSTGUI::CRect LABEL_RECT(100, 40, 200, 56);
const VSTGUI::CRect TEXT_EDIT_RECT(100, 60, 200, 76);
const VSTGUI::CRect SPLASH_CLICK_RECT(350, 250, 390, 290);
const VSTGUI::CRect SPLASH_DISPLAY_RECT(100, 150, 300, 250);

// Tags: knob parameter 0, slider and label parameter 1, inverted knob and
// text edit parameter 2, button parameter 3.
constexpr long INVERTED_KNOB_TAG = static_cast<long>(TAG_INVERTED | 2);
constexpr long CLIP_TAG = static_cast<long>(TAG_CLIP | 0);
constexpr long METER_TAG = static_cast<long>(TAG_METER | 0);
constexpr long SPLASH_TAG = static_cast<long>(TAG_CUSTOM | 7);

// The host window handed to open: no display is reachable in these tests,
// so the frame draws offscreen.
void* const TEST_PARENT_WINDOW = reinterpret_cast<void*>(0x1);

class TestEditor : public QNEditor {
public:
    explicit TestEditor(QNEffect* effect);
    ~TestEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void setParameter(long index, float value) override;
    void handleCustomControl(int32_t index, VSTGUI::CControl* control) override;

    // The controls of the open editor (null while closed).
    CQNAnimKnob* knob = nullptr;
    CQNAnimKnob* invertedKnob = nullptr;
    CQNHorizontalAnimSlider* slider = nullptr;
    CQNOnOffButton* button = nullptr;
    CQNOnOffButton* clipButton = nullptr;
    VSTGUI::CParamDisplay* meter = nullptr;
    VSTGUI::CTextLabel* label = nullptr;
    VSTGUI::CTextEdit* textEdit = nullptr;
    CQNVersionSplashScreen* splash = nullptr;

    std::vector<std::pair<long, float>> parameterHookCalls;
    std::vector<int32_t> customCalls;

    bool openFrame() const { return frame != nullptr; }
    const ERect& editorRect() const { return rect; }
};

// Millisecond time the test sets.
struct ScriptedClock {
    unsigned long now = 1000;
    static unsigned long read(void* data) { return static_cast<ScriptedClock*>(data)->now; }
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks at (x, y) and runs the control's loop over the scripted pointer,
    // which must start with the press at (x, y).
    void click(VSTGUI::CPoint where) {
        editor.mouse(static_cast<int32_t>(where.h), static_cast<int32_t>(where.v));
    }
    // A press at from, a straight drag to to in steps, and the release there.
    void drag(VSTGUI::CPoint from, VSTGUI::CPoint to, int steps, long buttons);
    VSTGUI::FrameImage render() { return VSTGUI::renderFrame(*editor.getFrame()); }
    // The film-strip picture shown at a point, or -1.
    int32_t pictureAt(long x, long y) { return pictureIndexAt(render(), x, y); }
    static int32_t pictureIndexAt(const VSTGUI::FrameImage& image, long x, long y);
    void installPointer();
    // A fresh pointer script for the next gesture.
    VSTGUI::ScriptedPointer& script() {
        pointer = VSTGUI::ScriptedPointer();
        return pointer;
    }

    TestEffect effect;
    TestEditor editor{&effect};
    ScriptedClock clock;
    VSTGUI::ScriptedPointer pointer;
};

VSTGUI::CPoint centreOf(const VSTGUI::CRect& r);
