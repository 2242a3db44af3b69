// SPDX-License-Identifier: ISC
// The built plug-in's editor on a private Xvfb, its live parts as a user
// meets them: the read-out on hover and during a drag with the host's texts,
// the curve following the host's parameter changes, and the window at 2x.
// What the screen shows is compared with the same editor drawn offscreen in
// this process at the same settings.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "EditorPicture.h"
#include "OffscreenRender.h"
#include "PointerGestures.h"
#include "VodrinFilter.h"
#include "VodrinFilterEditor.h"
#include "VstEditorHost.h"

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

constexpr VstInt32 EQ_GAIN = 0;
constexpr VstInt32 EQ_FREQ = 1;
constexpr VstInt32 EQ_FREQ_X10 = 2;
constexpr VstInt32 ACTIVE = 3;

// The host's side of automation for the offscreen reference.
bool applyAutomation(void* data, int32_t code, int32_t index, float value, void*, int32_t) {
    if (code == CALLBACK_AUTOMATE)
        static_cast<QNEffect*>(data)->setParameter(index, value, false, true);
    return false;
}

// The editor drawn offscreen at given parameter values, with the pointer over
// a point (or nowhere).
struct Reference {
    std::unique_ptr<QNEffect> effect{createQNEffect(2, 0)};
    std::unique_ptr<VodrinFilterEditor> editor;
    Reference(const float (&values)[4], const VSTGUI::CPoint* hover) {
        effect->setCallback(effect.get(), applyAutomation);
        effect->setSampleRateBlockSize(44100.0f, 512);
        for (int32_t i = 0; i < 4; ++i) effect->setParameter(i, values[i], false, false);
        editor = std::make_unique<VodrinFilterEditor>(effect.get(), 1.0);
        editor->open(reinterpret_cast<void*>(0x1));
        if (hover) editor->getFrame()->onMouseMoved(*hover);
    }
    Picture picture() {
        VSTGUI::FrameImage image = VSTGUI::renderFrame(*editor->getFrame());
        Picture p;
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
        p.pixels = image.pixels;
        return p;
    }
    std::string readout() { return editor->getValueReadout()->getText(); }
};

class WindowLiveHostEditor : public VstEditorHost {
protected:
    WindowLiveHostEditor() : VstEditorHost(*xvfb, VODRIN_FILTER_MODULE) {}

    void values(float (&out)[4]) {
        for (VstInt32 i = 0; i < 4; ++i) out[i] = plugin->get(i);
    }
    // Mismatching pixels of an area between the screen and the reference.
    int areaMismatches(Reference& reference, const VSTGUI::CRect& area) {
        return countMismatches(reference.picture(), window->capture(EDITOR_WIDTH, EDITOR_HEIGHT),
                               static_cast<int>(area.left), static_cast<int>(area.top),
                               static_cast<int>(area.right), static_cast<int>(area.bottom), 0);
    }
    // What the host shows for a parameter: "name: display label".
    std::string hostTexts(VstInt32 index) {
        std::string text = plugin->text(effGetParamName, index, kVstMaxParamStrLen) + ": " +
                           plugin->text(effGetParamDisplay, index, kVstMaxParamStrLen);
        const std::string label = plugin->text(effGetParamLabel, index, kVstMaxParamStrLen);
        if (!label.empty()) text += " " + label;
        return text;
    }
    bool screenPoint(int x, int y, int& sx, int& sy) { return window->toScreen(x, y, sx, sy); }
};

TEST_F(WindowLiveHostEditor, HoveringAControlShowsTheHostsTextsAndLeavingHidesThem) {
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, window->handle()), 1);
    float now[4];
    values(now);
    Reference idle(now, nullptr);
    ASSERT_TRUE(idleUntil(
        [&] { return areaMismatches(idle, VodrinFilterEditor::responsePanelRect()) == 0; }));

    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    struct Target {
        VSTGUI::CPoint at;
        VstInt32 index;
    };
    for (const Target& target : {Target{{90, 78}, EQ_GAIN}, Target{{365, 78}, EQ_FREQ},
                                 Target{{166, 131}, ACTIVE}, Target{{291, 131}, EQ_FREQ_X10}}) {
        int x = 0, y = 0;
        ASSERT_TRUE(
            screenPoint(static_cast<int>(target.at.h), static_cast<int>(target.at.v), x, y));
        pointer.moveTo(x, y);
        Reference hovered(now, &target.at);
        EXPECT_EQ(hovered.readout(), hostTexts(target.index));
        EXPECT_TRUE(idleUntil([&] {
            return areaMismatches(hovered, VodrinFilterEditor::responsePanelRect()) == 0;
        })) << target.index;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(screenPoint(EDITOR_WIDTH + 100, EDITOR_HEIGHT + 100, x, y));
    pointer.moveTo(x, y);
    EXPECT_TRUE(idleUntil(
        [&] { return areaMismatches(idle, VodrinFilterEditor::responsePanelRect()) == 0; }));
}

TEST_F(WindowLiveHostEditor, DraggingShowsTheValueAsItChanges) {
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, window->handle()), 1);
    plugin->dispatch(effSetEditKnobMode, 0, 2);
    std::atomic<bool> began{false};
    std::atomic<bool> seen{false};
    const VSTGUI::CPoint knob(365, 78);
    // While the knob's mouse loop holds this thread, the host hears from it
    // through its idle requests: there the screen is compared with the
    // editor drawn at the value the host has now, the pointer on the knob.
    host.onCall = [&](const HostCall& call) {
        if (call.index == EQ_FREQ && call.opcode == audioMasterBeginEdit) began = true;
        if (call.opcode != audioMasterIdle || !began || seen) return;
        float now[4];
        values(now);
        if (!(now[EQ_FREQ] > 0.6f)) return;
        Reference dragged(now, &knob);
        if (areaMismatches(dragged, VodrinFilterEditor::responsePanelRect()) == 0) seen = true;
    };
    int x = 0, y = 0;
    ASSERT_TRUE(screenPoint(365, 78, x, y));
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    std::atomic<bool> driven{false};
    std::thread user([&] {
        // Held until the read-out was seen with the dragged value.
        dragBy(
            pointer, x, y, 0, -5, 8, [&] { return began.load(); }, [&] { return seen.load(); },
            5000);
        driven = true;
    });
    idleUntil([&] { return driven.load(); }, 8000);
    user.join();
    host.onCall = nullptr;
    EXPECT_TRUE(seen);
    // Released above the knob, over nothing: the read-out goes.
    float now[4];
    values(now);
    Reference released(now, nullptr);
    EXPECT_TRUE(idleUntil(
        [&] { return areaMismatches(released, VodrinFilterEditor::responsePanelRect()) == 0; }));
}

struct CurveChange {
    const char* name;
    VstInt32 index;
    float value;
};

class WindowLiveHostCurve : public WindowLiveHostEditor,
                            public ::testing::WithParamInterface<CurveChange> {};

TEST_P(WindowLiveHostCurve, FollowsTheHostsParameterChange) {
    plugin->set(EQ_GAIN, 0.2f);
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, window->handle()), 1);
    float before[4];
    values(before);
    Reference old(before, nullptr);
    ASSERT_TRUE(idleUntil(
        [&] { return areaMismatches(old, VodrinFilterEditor::responsePanelRect()) == 0; }));
    plugin->set(GetParam().index, GetParam().value);
    float after[4];
    values(after);
    Reference changed(after, nullptr);
    EXPECT_TRUE(idleUntil(
        [&] { return areaMismatches(changed, VodrinFilterEditor::responsePanelRect()) == 0; }));
    // The curve did move.
    EXPECT_GT(areaMismatches(old, VodrinFilterEditor::responsePanelRect()), 20);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowLiveHostCurve,
                         ::testing::Values(CurveChange{"EqGain", EQ_GAIN, 0.85f},
                                           CurveChange{"EqFreq", EQ_FREQ, 0.9f},
                                           CurveChange{"EqFreqX10", EQ_FREQ_X10, 1.0f}),
                         [](const ::testing::TestParamInfo<CurveChange>& info) {
                             return std::string(info.param.name);
                         });

// A host restoring a saved state changes every parameter in one go, no
// control touched: once idled, the whole window is what an editor opened at
// those settings shows, the curve included.
TEST_F(WindowLiveHostEditor, RestoringAStateRedrawsTheWholeWindow) {
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, window->handle()), 1);
    float start[4];
    values(start);
    Reference old(start, nullptr);
    const VSTGUI::CRect whole(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    ASSERT_TRUE(idleUntil([&] { return areaMismatches(old, whole) == 0; }));

    std::unique_ptr<Instance> saved = startInstance();
    const float settings[4] = {0.8f, 0.3f, 1.0f, 1.0f};
    for (VstInt32 i = 0; i < 4; ++i) saved->set(i, settings[i]);
    ASSERT_EQ(plugin->setChunk(saved->chunk()), 1);
    float restored[4];
    values(restored);
    Reference expected(restored, nullptr);
    EXPECT_TRUE(idleUntil([&] { return areaMismatches(expected, whole) == 0; }))
        << areaMismatches(expected, whole) << " pixels differ";
}

TEST_F(WindowLiveHostEditor, AtTwoTimesTheWindowIsTwiceTheSizeAndAnswersAtTheScaledPlaces) {
    // The editor, and with it its scale, is made when the host first asks
    // for the window.
    setenv("VODRIN_UI_SCALE", "2", 1);
    std::unique_ptr<Instance> sharp = startInstance();
    ASSERT_NE(sharp->effect, nullptr);
    HostWindow big(xvfb->name(), 2 * EDITOR_WIDTH, 2 * EDITOR_HEIGHT, 0, 0);
    ERect* rect = nullptr;
    const VstIntPtr gotRect = sharp->dispatch(effEditGetRect, 0, 0, &rect);
    unsetenv("VODRIN_UI_SCALE");
    ASSERT_EQ(gotRect, 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 2 * EDITOR_WIDTH);
    EXPECT_EQ(rect->bottom - rect->top, 2 * EDITOR_HEIGHT);
    ASSERT_EQ(sharp->dispatch(effEditOpen, 0, 0, big.handle()), 1);
    auto idleSharp = [&](const std::function<bool()>& done) {
        return pollUntil([&] { sharp->dispatch(effEditIdle); }, done);
    };
    auto mismatches = [&](const EditorLook& look) {
        return countMismatches(composeEditorAt2x(look),
                               big.capture(2 * EDITOR_WIDTH, 2 * EDITOR_HEIGHT), 0, 0,
                               2 * EDITOR_WIDTH, 2 * EDITOR_HEIGHT);
    };
    EXPECT_TRUE(idleSharp([&] { return mismatches(EditorLook()) == 0; }));
    // A click at twice the layout's place of "Active" toggles it.
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    std::atomic<bool> driven{false};
    int x = 0, y = 0;
    ASSERT_TRUE(big.toScreen(2 * 166, 2 * 131, x, y));
    std::thread user([&] {
        clickAt(pointer, x, y);
        driven = true;
    });
    idleSharp([&] { return driven.load() && sharp->get(ACTIVE) == 0.0f; });
    user.join();
    EXPECT_EQ(sharp->get(ACTIVE), 0.0f);
    EditorLook off;
    off.activeOn = false;
    EXPECT_TRUE(idleSharp([&] { return mismatches(off) == 0; }));
    sharp->dispatch(effEditClose);
}

}  // namespace
