// SPDX-License-Identifier: ISC
// The built plug-in's editor as a Linux host shows it: the module loaded with
// dlopen, the editor embedded in an X11 window of ours on a private Xvfb,
// idled through effEditIdle, read back from the screen and driven with
// synthetic pointer events.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "EditorPicture.h"
#include "PointerGestures.h"
#include "VstEditorHost.h"

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

// Parameter indexes.
constexpr VstInt32 EQ_FREQ = 1;
constexpr VstInt32 EQ_FREQ_X10 = 2;
constexpr VstInt32 ACTIVE = 3;

class WindowHostEditor : public VstEditorHost {
protected:
    WindowHostEditor() : VstEditorHost(*xvfb, VODRIN_FILTER_MODULE) {}

    bool openEditor(Instance& instance, HostWindow& in) {
        return instance.dispatch(effEditOpen, 0, 0, in.handle()) == 1;
    }

    Picture shown() { return window->capture(EDITOR_WIDTH, EDITOR_HEIGHT); }

    int mismatches(const EditorLook& look) {
        return countMismatches(composeEditor(look), shown(), 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    }

    std::string firstMismatch(const EditorLook& look) {
        return describeFirstMismatch(composeEditor(look), shown(), 0, 0, EDITOR_WIDTH,
                                     EDITOR_HEIGHT);
    }

    // The host's edit calls for one parameter, in order.
    std::vector<HostCall> editCalls(VstInt32 index) const {
        std::vector<HostCall> found;
        for (const HostCall& call : host.calls) {
            const bool edit = call.opcode == audioMasterBeginEdit ||
                              call.opcode == audioMasterAutomate ||
                              call.opcode == audioMasterEndEdit;
            if (edit && call.index == index) found.push_back(call);
        }
        return found;
    }

    // Expects one complete gesture: begin, at least one automation, end.
    void expectOneGesture(VstInt32 index) {
        const std::vector<HostCall> calls = editCalls(index);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
        EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
        for (size_t i = 1; i + 1 < calls.size(); ++i)
            EXPECT_EQ(calls[i].opcode, audioMasterAutomate) << i;
        // The host last heard the value the parameter has now.
        EXPECT_EQ(calls[calls.size() - 2].opt, plugin->get(index));
    }
};

TEST_F(WindowHostEditor, ShowsTheBackgroundAndTheControlsWhereTheLayoutPutsThem) {
    ERect* before = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &before), 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->right - before->left, EDITOR_WIDTH);
    EXPECT_EQ(before->bottom - before->top, EDITOR_HEIGHT);

    ASSERT_TRUE(openEditor(*plugin, *window));
    ERect* after = nullptr;
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &after), 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->top, 0);
    EXPECT_EQ(after->left, 0);
    EXPECT_EQ(after->bottom, EDITOR_HEIGHT);
    EXPECT_EQ(after->right, EDITOR_WIDTH);
    EXPECT_EQ(window->childCount(), 1);

    // Defaults: both knobs at 0.5 (picture 30), "Active" on, "EQ Freq x10" off.
    const EditorLook defaults;
    idleUntil([&] { return mismatches(defaults) == 0; });
    EXPECT_EQ(mismatches(defaults), 0) << firstMismatch(defaults);

    plugin->dispatch(effEditClose);
    EXPECT_EQ(window->childCount(), 0);
}

TEST_F(WindowHostEditor, DraggingTheFreqKnobAutomatesItInsideOneGesture) {
    ASSERT_TRUE(openEditor(*plugin, *window));
    // The host's linear knob mode: dragging up turns the knob up.
    plugin->dispatch(effSetEditKnobMode, 0, 2);
    ASSERT_TRUE(idleUntil([&] { return mismatches(EditorLook()) == 0; }));

    std::atomic<bool> began{false};
    std::atomic<bool> ended{false};
    std::atomic<float> lastValue{-1.0f};
    host.onCall = [&](const HostCall& call) {
        if (call.index != EQ_FREQ) return;
        if (call.opcode == audioMasterBeginEdit) began = true;
        if (call.opcode == audioMasterEndEdit) ended = true;
        if (call.opcode == audioMasterAutomate) lastValue = call.opt;
    };
    int x = 0, y = 0;
    ASSERT_TRUE(window->toScreen(337 + 28, 50 + 28, x, y));

    // The knob's mouse loop holds this thread while the button is down, so a
    // second thread moves the mouse, on a connection opened here.
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    std::atomic<bool> driven{false};
    std::thread user([&] {
        // Released once the knob has followed the pointer 40 pixels up.
        dragBy(
            pointer, x, y, 0, -5, 8, [&] { return began.load(); },
            [&] { return lastValue.load() >= 0.69f; });
        driven = true;
    });
    idleUntil([&] { return driven.load() && ended.load(); }, 8000);
    user.join();

    ASSERT_TRUE(began);
    ASSERT_TRUE(ended);
    const float value = plugin->get(EQ_FREQ);
    EXPECT_GT(value, 0.6f);
    expectOneGesture(EQ_FREQ);
    // The knob now shows the new value.
    EditorLook look;
    look.freqPicture = knobPictureFor(value);
    idleUntil([&] { return mismatches(look) == 0; });
    EXPECT_EQ(mismatches(look), 0) << firstMismatch(look);
}

TEST_F(WindowHostEditor, ClickingActiveTogglesItAndItsPicture) {
    ASSERT_TRUE(openEditor(*plugin, *window));
    ASSERT_TRUE(idleUntil([&] { return mismatches(EditorLook()) == 0; }));
    ASSERT_EQ(plugin->get(ACTIVE), 1.0f);

    std::atomic<bool> ended{false};
    host.onCall = [&](const HostCall& call) {
        if (call.index == ACTIVE && call.opcode == audioMasterEndEdit) ended = true;
    };
    int x = 0, y = 0;
    ASSERT_TRUE(window->toScreen(152 + 14, 117 + 14, x, y));
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    std::atomic<bool> driven{false};
    std::thread user([&] {
        clickAt(pointer, x, y);
        driven = true;
    });
    idleUntil([&] { return driven.load() && ended.load(); }, 8000);
    user.join();

    ASSERT_TRUE(ended);
    EXPECT_EQ(plugin->get(ACTIVE), 0.0f);
    expectOneGesture(ACTIVE);
    EditorLook look;
    look.activeOn = false;
    idleUntil([&] { return mismatches(look) == 0; });
    EXPECT_EQ(mismatches(look), 0) << firstMismatch(look);
}

TEST_F(WindowHostEditor, ReopeningShowsTheCurrentValuesAtOnce) {
    ASSERT_TRUE(openEditor(*plugin, *window));
    idleUntil([&] { return mismatches(EditorLook()) == 0; });
    plugin->dispatch(effEditClose);
    EXPECT_EQ(window->childCount(), 0);

    plugin->set(EQ_FREQ, 0.75f);
    plugin->set(EQ_FREQ_X10, 1.0f);
    ASSERT_TRUE(openEditor(*plugin, *window));
    EXPECT_EQ(window->childCount(), 1);
    // No idle yet: opening drew the current values.
    EditorLook look;
    look.freqPicture = knobPictureFor(0.75f);
    look.freqX10On = true;
    EXPECT_EQ(mismatches(look), 0) << firstMismatch(look);
}

TEST_F(WindowHostEditor, OpeningTwiceLeavesOneWindow) {
    ASSERT_TRUE(openEditor(*plugin, *window));
    ASSERT_TRUE(openEditor(*plugin, *window));
    EXPECT_EQ(window->childCount(), 1);
    plugin->dispatch(effEditClose);
    EXPECT_EQ(window->childCount(), 0);
}

TEST_F(WindowHostEditor, ClosingThePluginWithItsEditorOpenLeavesNothingBehind) {
    // A second instance keeps the event loop running after the first is gone:
    // a timer left behind by the first would fire on freed memory here.
    HostWindow otherWindow(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT, 0, EDITOR_HEIGHT + 50);
    std::unique_ptr<Instance> other = startInstance();
    ASSERT_NE(other->effect, nullptr);
    ASSERT_TRUE(openEditor(*other, otherWindow));
    ASSERT_TRUE(openEditor(*plugin, *window));
    EXPECT_TRUE(idleUntil([&] { return mismatches(EditorLook()) == 0; }))
        << firstMismatch(EditorLook());
    EXPECT_EQ(window->childCount(), 1);

    plugin.reset();  // effClose without effEditClose
    EXPECT_EQ(window->childCount(), 0);

    // Several idle periods of the other editor.
    for (int round = 0; round < 12; ++round) {
        other->dispatch(effEditIdle);
        sleepMs(10);
    }
    const Picture otherShows = otherWindow.capture(EDITOR_WIDTH, EDITOR_HEIGHT);
    EXPECT_EQ(
        countMismatches(composeEditor(EditorLook()), otherShows, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT),
        0);
    other.reset();
    EXPECT_EQ(otherWindow.childCount(), 0);
}

}  // namespace
