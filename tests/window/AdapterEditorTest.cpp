// SPDX-License-Identifier: ISC
// The editor adapter in-process: forwarding to the editor, the idle timer's
// life (installed once, removed on close, gone with the adapter) and its
// 40 ms rhythm, driven through the timer's explicit-time pump.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "EventLoopTimer.h"
#include "QNEditor.h"
#include "VSTAdapter.h"
#include "VSTAdapterEditor.h"
#include "VodrinFilter.h"

namespace {

using platform::TimerClock;
using std::chrono::milliseconds;

// An editor that records what reaches it; it opens no window.
class RecordingEditor : public QNEditor {
public:
    explicit RecordingEditor(QNEffect* effect) : QNEditor(effect) {
        rect.top = 0;
        rect.left = 0;
        rect.bottom = 30;
        rect.right = 40;
    }
    bool open(void* window) override {
        ++opens;
        if (!acceptOpen) return false;
        return QNEditor::open(window);
    }
    void close() override {
        ++closes;
        QNEditor::close();
    }
    void idle() override {
        ++idles;
        if (duringIdle) duringIdle();
    }

    bool acceptOpen = true;
    int opens = 0;
    int closes = 0;
    int idles = 0;
    std::function<void()> duringIdle;
};

void* const SOME_WINDOW = reinterpret_cast<void*>(0x1);

class WindowAdapterEditor : public ::testing::Test {
protected:
    std::unique_ptr<QNEffect> effect{createQNEffect(2, 0)};
    RecordingEditor editor{effect.get()};
    VSTAdapterEditor adapterEditor{&editor, nullptr};

    void TearDown() override {
        adapterEditor.close();
        EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
    }
};

TEST_F(WindowAdapterEditor, OpeningTwiceKeepsOneTimerAndClosingRemovesIt) {
    ASSERT_EQ(platform::installedEventLoopTimerCount(), 0);
    EXPECT_TRUE(adapterEditor.open(SOME_WINDOW));
    EXPECT_TRUE(adapterEditor.open(SOME_WINDOW));
    EXPECT_EQ(editor.opens, 2);
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 1);
    adapterEditor.close();
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
    EXPECT_FALSE(adapterEditor.hasIdleTimer());
    // A closed editor adapter only passes the close on.
    adapterEditor.close();
    EXPECT_EQ(editor.closes, 2);
    EXPECT_EQ(platform::fireDueEventLoopTimers(TimerClock::now() + std::chrono::hours(1)), 0);
    EXPECT_EQ(editor.idles, 0);
    // Reopening installs a new timer.
    EXPECT_TRUE(adapterEditor.open(SOME_WINDOW));
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 1);
}

TEST_F(WindowAdapterEditor, RefusedOpenInstallsNoTimer) {
    editor.acceptOpen = false;
    EXPECT_FALSE(adapterEditor.open(SOME_WINDOW));
    EXPECT_FALSE(adapterEditor.hasIdleTimer());
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
}

TEST_F(WindowAdapterEditor, IdleRunsEveryFortyMillisecondsFromTheTimer) {
    const TimerClock::time_point before = TimerClock::now();
    ASSERT_TRUE(adapterEditor.open(SOME_WINDOW));
    const TimerClock::time_point after = TimerClock::now();
    ASSERT_LT(after - before, milliseconds(20));
    // Tick k is due 40 k ms after the open: just before it nothing fires, at
    // it exactly one idle runs.
    for (int k = 1; k <= 5; ++k) {
        platform::fireDueEventLoopTimers(before + milliseconds(40 * k - 1));
        EXPECT_EQ(editor.idles, k - 1) << "before tick " << k;
        platform::fireDueEventLoopTimers(after + milliseconds(40 * k));
        EXPECT_EQ(editor.idles, k) << "at tick " << k;
    }
    adapterEditor.close();
    platform::fireDueEventLoopTimers(after + milliseconds(1000));
    EXPECT_EQ(editor.idles, 5);
}

TEST_F(WindowAdapterEditor, IdleDoesNotRecurseIntoItself) {
    ASSERT_TRUE(adapterEditor.open(SOME_WINDOW));
    // The kit's event pump fires due timers from inside the editor's idle;
    // the host may also idle the editor from its own idle request.
    editor.duringIdle = [&] {
        adapterEditor.idle();
        platform::fireDueEventLoopTimers(TimerClock::now() + milliseconds(100));
    };
    adapterEditor.idle();
    EXPECT_EQ(editor.idles, 1);
    // Fired from the timer, the nested host idle is skipped as well (the
    // nested pump above moved the next tick on).
    EXPECT_EQ(platform::fireDueEventLoopTimers(TimerClock::now() + milliseconds(1000)), 1);
    EXPECT_EQ(editor.idles, 2);
}

TEST_F(WindowAdapterEditor, RequestsReachTheEditor) {
    ERect* rect = nullptr;
    EXPECT_TRUE(adapterEditor.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 40);
    EXPECT_EQ(rect->bottom, 30);
    EXPECT_FALSE(adapterEditor.isOpen());
    ASSERT_TRUE(adapterEditor.open(SOME_WINDOW));
    EXPECT_TRUE(adapterEditor.isOpen());
    EXPECT_TRUE(adapterEditor.setKnobMode(VSTGUI::kLinearMode));
    EXPECT_EQ(editor.getKnobMode(), VSTGUI::kLinearMode);
    // Without a frame the editor takes neither keys nor the wheel.
    VstKeyCode key{'a', 0, 0};
    EXPECT_FALSE(adapterEditor.onKeyDown(key));
    EXPECT_FALSE(adapterEditor.onKeyUp(key));
    EXPECT_FALSE(adapterEditor.onWheel(1.0f));
    adapterEditor.close();
    EXPECT_FALSE(adapterEditor.isOpen());
}

// The whole adapter around the filter: its editor and the adapter's part in
// the editor's life.
std::vector<VstInt32> hostCalls;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    hostCalls.push_back(opcode);
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(WindowAdapter, OffersTheEffectsEditor) {
    auto adapter = std::make_unique<VSTAdapter>(
        recordingHost, std::unique_ptr<QNEffect>(createQNEffect(2, 0)), qn_linkedEditorFactory());
    AEffect* record = adapter->getAeffect();
    EXPECT_NE(record->flags & effFlagsHasEditor, 0);
    ASSERT_NE(adapter->getEditor(), nullptr);
    EXPECT_FALSE(adapter->getEditor()->isOpen());
    // Making the editor installed nothing on the event loop.
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
}

TEST(WindowAdapter, ClosingWithTheEditorOpenLeavesNoTimer) {
    auto adapter = std::make_unique<VSTAdapter>(
        recordingHost, std::unique_ptr<QNEffect>(createQNEffect(2, 0)), qn_linkedEditorFactory());
    AEffect* record = adapter->getAeffect();
    // A window that is no X window: the editor draws offscreen.
    ASSERT_EQ(record->dispatcher(record, effEditOpen, 0, 0, SOME_WINDOW, 0.0f), 1);
    ASSERT_EQ(platform::installedEventLoopTimerCount(), 1);
    // effClose deletes the object, as hosts close a plug-in with its window open.
    adapter.release();
    EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
    // Nothing is left to fire on the freed editor adapter.
    EXPECT_EQ(platform::fireDueEventLoopTimers(TimerClock::now() + std::chrono::hours(1)), 0);
}

TEST(WindowAdapter, ClosingWithANullWindowEditorOpenLeavesNoTimer) {
    // An editor opened on a null window answers that it is not open; its
    // timer must go all the same.
    auto adapter = std::make_unique<VSTAdapter>(
        recordingHost, std::unique_ptr<QNEffect>(createQNEffect(2, 0)), qn_linkedEditorFactory());
    AEffect* record = adapter->getAeffect();
    ASSERT_EQ(record->dispatcher(record, effEditOpen, 0, 0, nullptr, 0.0f), 1);
    ASSERT_EQ(platform::installedEventLoopTimerCount(), 1);
    adapter.reset();
    EXPECT_EQ(platform::installedEventLoopTimerCount(), 0);
}

}  // namespace
