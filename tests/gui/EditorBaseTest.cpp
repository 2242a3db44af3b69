// SPDX-License-Identifier: ISC
// The editor base: rect, window, knob mode, wheel, idle and drawing.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// An editor that sizes itself and owns its frame while open.
class SizedEditor : public RecordingEditor {
public:
    // Top is left as the base sets it, which the first test expects to be 0. The size must match
    // the frame made in open.
    SizedEditor() {
        rect.right = 80;
        rect.bottom = 50;
    }
    bool open(void* window) override {
        PluginGUIEditor::open(window);
        frame = new CFrame(CRect(0, 0, 80, 50), window, this);
        return true;
    }
    void close() override {
        // The tests call close and the destructor calls it again. The check and the reset to null
        // let the second call pass without forgetting the frame twice.
        if (frame) frame->forget();
        frame = nullptr;
        PluginGUIEditor::close();
    }
    // Inside a destructor the call reaches this class's close, not one of a further derived class.
    // It runs while the editor is still whole, which matters as the frame was given a pointer to
    // it.
    ~SizedEditor() override { close(); }
};

// A view that takes the wheel and remembers where.
class WheelView : public CView {
public:
    using CView::CView;
    // Answers true to say the wheel was taken; the sum stays 0 for a view that was never asked.
    bool onWheel(CDrawContext*, const CPoint& where, float distance) override {
        at = where;
        total += distance;
        return true;
    }
    CPoint at;
    float total = 0.f;
};

}  // namespace

TEST(GuiEditorBase, GetRectHandsOutTheEditorsRect) {
    SizedEditor editor;
    ERect* rect = nullptr;
    EXPECT_TRUE(editor.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 80);
    EXPECT_EQ(rect->bottom, 50);
    EXPECT_EQ(rect->top, 0);
}

TEST(GuiEditorBase, OpenKeepsTheWindowAndCloseForgetsIt) {
    SizedEditor editor;
    EXPECT_EQ(editor.getSystemWindow(), nullptr);
    EXPECT_TRUE(editor.open(nullptr));
    EXPECT_NE(editor.getFrame(), nullptr);
    editor.close();
    EXPECT_EQ(editor.getFrame(), nullptr);
    PluginGUIEditor plain(nullptr);
    // Any address will do for a window handle here, as the test only compares it.
    int window = 0;
    EXPECT_TRUE(plain.open(&window));
    EXPECT_EQ(plain.getSystemWindow(), &window);
    plain.close();
    EXPECT_EQ(plain.getSystemWindow(), nullptr);
}

TEST(GuiEditorBase, WheelGoesToTheViewUnderThePointer) {
    SizedEditor editor;
    EXPECT_FALSE(editor.onWheel(1.f));  // closed: no frame
    editor.open(nullptr);
    auto* left = new WheelView(CRect(0, 0, 40, 50));
    auto* right = new WheelView(CRect(40, 0, 80, 50));
    editor.getFrame()->addView(left);
    editor.getFrame()->addView(right);
    ScriptedPointer pointer;
    // The editor's onWheel gets a distance but no position, so the frame has to ask its pointer
    // source. The point (60, 10) lies in the right view, which spans 40 to 80.
    pointer.add(CPoint(60, 10), 0);
    editor.getFrame()->setPointerSource(&pointer);
    EXPECT_TRUE(editor.onWheel(-2.f));
    EXPECT_FLOAT_EQ(right->total, -2.f);
    EXPECT_EQ(right->at, CPoint(60, 10));
    EXPECT_FLOAT_EQ(left->total, 0.f);
    // Closed by hand, so the frame is let go while the pointer source it was given still exists.
    editor.close();
}

TEST(GuiEditorBase, ControlsIdleThroughTheFrameAndTheEditor) {
    SizedEditor editor;
    editor.open(nullptr);
    auto* button = new COnOffButton(CRect(0, 0, 10, 10), nullptr, 0, nullptr);
    editor.getFrame()->addView(button);
    // The button has no listener, so the count can only rise by way of the frame it sits in and
    // that frame's editor.
    button->doIdleStuff();
    EXPECT_EQ(editor.idles, 1);
    editor.close();
}

TEST(GuiEditorBase, DrawRedrawsTheFrameOrTheGivenArea) {
    SizedEditor editor;
    editor.open(nullptr);
    auto* view = new CountedView(CRect(0, 0, 80, 50));
    editor.getFrame()->addView(view);
    ERect area{0, 0, 10, 10};  // top, left, bottom, right
    editor.draw(&area);
    // Reads the pixels as they are. A fresh full render would paint the part that has to be still
    // missing.
    FrameImage image = captureFrame(*editor.getFrame());
    EXPECT_TRUE(sameColor(image.at(5, 5), kRedCColor));
    EXPECT_FALSE(sameColor(image.at(60, 30), kRedCColor));  // outside the area: not drawn yet
    editor.draw(nullptr);
    EXPECT_TRUE(sameColor(captureFrame(*editor.getFrame()).at(60, 30), kRedCColor));
    editor.close();
}

TEST(GuiEditorBase, SetKnobModeStoresTheModeAndAnswersOne) {
    PluginGUIEditor editor(nullptr);
    EXPECT_EQ(editor.getKnobMode(), kCircularMode);
    EXPECT_EQ(editor.setKnobMode(kLinearMode), 1);
    EXPECT_EQ(editor.getKnobMode(), kLinearMode);
}
