// SPDX-License-Identifier: ISC
// Helpers for the kit tests: synthetic images registered as embedded files,
// an offscreen frame, and listeners and editors that record what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vstgui.h"

namespace guitest {

using namespace VSTGUI;

// The solid colour of picture i of a synthetic film strip (all distinct for i < 64).
CColor stripColor(int index);
// A PNG of `pictures` solid pictures of w x h stacked vertically, in stripColor order.
std::vector<unsigned char> makeFilmStripPng(int pictures, int w, int h);
// A PNG of w x h pixels, each set by the function (colours un-premultiplied).
std::vector<unsigned char> makePng(int w, int h, CColor (*pixel)(int x, int y));
// Registers the bytes as an embedded file under name; they stay alive for the test run.
void registerImage(const std::string& name, std::vector<unsigned char> bytes);

// The number of the picture of a strip (stripColor order) that the colour shows, or -1.
int stripIndexOf(const CColor& color);

struct ListenerCall {
    CControl* control;
    float value;
};

class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext* context, CControl* control) override;
    long controlModifierClicked(CDrawContext* context, CControl* control, long buttons) override;
    std::vector<ListenerCall> calls;
    std::vector<long> modifierClicks;
    long modifierAnswer = 0;
};

// An editor base that records the edit gestures the frame passes on.
class RecordingEditor : public PluginGUIEditor {
public:
    RecordingEditor() : PluginGUIEditor(nullptr) {}
    void beginEdit(long index) override;
    void endEdit(long index) override;
    void idle() override;
    void attach(CFrame* f) { frame = f; }
    std::vector<std::string> events;  // "begin 3", "end 3"
    std::vector<long> focusAtBegin;   // tag of the focus view's control at each begin, -1 none
    int idles = 0;
};

// A view that counts how many of its kind are alive.
class CountedView : public CView {
public:
    explicit CountedView(const CRect& r);
    ~CountedView() override;
    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    void draw(CDrawContext* context) override;
    static int alive;
    int clicks = 0;
    CColor fill = kRedCColor;
};

// An offscreen 100 x 100 frame with a recording editor, a recording listener
// for the controls under test and a scripted pointer as its input source.
struct OffscreenFrameFixture : ::testing::Test {
    RecordingEditor editor;
    RecordingListener listener;
    ScriptedPointer pointer;
    CFrame* frame = nullptr;

    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 100, 100), nullptr, &editor);
        editor.attach(frame);
        frame->setPointerSource(&pointer);
    }
    void TearDown() override {
        frame->forget();
        editor.attach(nullptr);
    }
};

inline bool sameColor(const CColor& a, const CColor& b, int tolerance = 0) {
    auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue) &&
           near(a.alpha, b.alpha);
}

}  // namespace guitest
