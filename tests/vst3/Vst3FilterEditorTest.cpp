// SPDX-License-Identifier: ISC
// The filter's VST3 editor as a Linux host shows it: a view created by the
// controller, attached to an X11 window of ours on a private Xvfb, idled only
// through our run loop (its display descriptor and its timer), clicked with
// XTest, removed, and let go in the orders hosts let things go.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "EditorPicture.h"
#include "EditorWait.h"
#include "EventLoopTimer.h"
#include "HostWindow.h"
#include "VodrinFilter.h"
#include "Vst3Instance.h"
#include "XvfbDisplay.h"

using namespace vodrin::vst3host;
using namespace vst3;

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

constexpr ParamID ACTIVE_ID = 0x41637476;  // "Actv"
// The "Active" button's middle in the editor.
constexpr int ACTIVE_X = 152 + 14;
constexpr int ACTIVE_Y = 117 + 14;

class Vst3FilterEditor : public ::testing::Test {
protected:
    std::shared_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Instance> filter;
    std::unique_ptr<HostWindow> window;
    PlugFrame frame;
    IPlugView* view = nullptr;

    void SetUp() override {
        if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        module = Vst3Module::open(VODRIN_FILTER_VST3);
        filter = std::make_unique<Vst3Instance>(module);
        window = std::make_unique<HostWindow>(xvfb->name(), 800, 600);
        ASSERT_NE(nullptr, window->handle());
        view = filter->controller()->createView("editor");
        ASSERT_NE(nullptr, view);
    }

    void TearDown() override {
        if (view != nullptr) {
            view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        filter.reset();
        window.reset();
    }

    tresult attach() {
        view->setFrame(&frame);
        return view->attached(window->handle(), kPlatformTypeX11EmbedWindowID);
    }
};

TEST_F(Vst3FilterEditor, SupportsOnlyTheX11EmbeddingType) {
    EXPECT_EQ(kResultTrue, view->isPlatformTypeSupported("X11EmbedWindowID"));
    EXPECT_EQ(kResultFalse, view->isPlatformTypeSupported("HWND"));
    EXPECT_EQ(kResultFalse, view->isPlatformTypeSupported(nullptr));
}

TEST_F(Vst3FilterEditor, OneViewAtATime) {
    EXPECT_EQ(nullptr, filter->controller()->createView("editor"));
    EXPECT_EQ(nullptr, filter->controller()->createView("other"));
}

TEST_F(Vst3FilterEditor, AttachingMakesOneChildWindowOfTheReportedSize) {
    ViewRect size{};
    ASSERT_EQ(kResultOk, view->getSize(&size));
    ASSERT_GT(size.right, 0);
    ASSERT_GT(size.bottom, 0);
    ASSERT_EQ(kResultOk, attach());
    EXPECT_EQ(1, window->childCount());
    frame.pump(50);
    ViewRect same = size;
    EXPECT_EQ(kResultOk, view->onSize(&same));
    EXPECT_EQ(kResultFalse, view->canResize());
}

TEST_F(Vst3FilterEditor, IdlesThroughTheRunLoopAlone) {
    ASSERT_EQ(kResultOk, attach());
    EXPECT_EQ(1, frame.eventHandlerCount());
    EXPECT_EQ(1, frame.timerCount());
    // No timer of the plug-in's own on this thread's loop.
    EXPECT_EQ(0, platform::installedEventLoopTimerCount());
    frame.pump(300);
    EXPECT_GT(frame.timerCalls, 3);
    // The pointer moving over the editor brings events on its connection.
    int x = 0, y = 0;
    ASSERT_TRUE(window->toScreen(20, 20, x, y));
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    pointer.moveTo(x, y);
    pointer.moveTo(x + 10, y + 10);
    frame.pump(200);
    EXPECT_GT(frame.fdCalls, 0);
}

TEST_F(Vst3FilterEditor, WithoutARunLoopItDoesNotAttach) {
    frame.offerRunLoop = false;
    EXPECT_NE(kResultOk, attach());
    EXPECT_EQ(0, window->childCount());
}

TEST_F(Vst3FilterEditor, WithoutAFrameOrWindowItDoesNotAttach) {
    EXPECT_NE(kResultOk, view->attached(window->handle(), kPlatformTypeX11EmbedWindowID));
    view->setFrame(&frame);
    EXPECT_NE(kResultOk, view->attached(nullptr, kPlatformTypeX11EmbedWindowID));
    EXPECT_NE(kResultOk, view->attached(window->handle(), "HWND"));
    EXPECT_EQ(0, window->childCount());
}

TEST_F(Vst3FilterEditor, RemovingClosesTheWindowAndLetsTheRunLoopGo) {
    ASSERT_EQ(kResultOk, attach());
    frame.pump(50);
    EXPECT_EQ(kResultOk, view->removed());
    EXPECT_EQ(0, window->childCount());
    EXPECT_EQ(0, frame.eventHandlerCount());
    EXPECT_EQ(0, frame.timerCount());
    // Attaching again after a removal works like the first time.
    ASSERT_EQ(kResultOk, view->attached(window->handle(), kPlatformTypeX11EmbedWindowID));
    EXPECT_EQ(1, window->childCount());
    view->removed();
    view->setFrame(nullptr);
    EXPECT_EQ(0, frame.refs.held());
}

TEST_F(Vst3FilterEditor, AClickReachesTheHostAsBeginPerformEnd) {
    ASSERT_EQ(kResultOk, attach());
    frame.pump(100);
    int x = 0, y = 0;
    ASSERT_TRUE(window->toScreen(ACTIVE_X, ACTIVE_Y, x, y));
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    std::atomic<bool> done{false};
    std::thread user([&] {
        pointer.moveTo(x, y);
        pointer.pressLeft();
        sleepMs(40);
        pointer.releaseLeft();
        sleepMs(40);
        done = true;
    });
    for (int i = 0; i < 100 && !(done && !filter->handler.calls.empty()); ++i) frame.pump(20);
    user.join();
    frame.pump(50);

    std::vector<ComponentHandler::Call> calls;
    for (const auto& call : filter->handler.calls)
        if (call.id == ACTIVE_ID) calls.push_back(call);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(ComponentHandler::Kind::Begin, calls.front().kind);
    EXPECT_EQ(ComponentHandler::Kind::End, calls.back().kind);
    EXPECT_EQ(ComponentHandler::Kind::Perform, calls[calls.size() - 2].kind);
    EXPECT_EQ(0.0, calls[calls.size() - 2].value);
    // The controller holds the value the host was told.
    EXPECT_EQ(0.0, filter->controller()->getParamNormalized(ACTIVE_ID));
}

// Hosts let things go in any order. A view the host let go while attached
// lives on while the run loop holds it, and goes, window and all, with it.
TEST_F(Vst3FilterEditor, AViewLetGoWhileAttachedGoesWithTheRunLoop) {
    auto ownFrame = std::make_unique<PlugFrame>();
    view->setFrame(ownFrame.get());
    ASSERT_EQ(kResultOk, view->attached(window->handle(), kPlatformTypeX11EmbedWindowID));
    ownFrame->pump(50);
    view->release();
    view = nullptr;
    ownFrame->pump(50);
    EXPECT_EQ(1, window->childCount());
    ownFrame.reset();
    EXPECT_EQ(0, window->childCount());
}

TEST_F(Vst3FilterEditor, ClosingThePlugInWithTheEditorOpenLeavesNothingBehind) {
    ASSERT_EQ(kResultOk, attach());
    frame.pump(50);
    // The instance is torn down first; the view keeps what it needs.
    filter.reset();
    frame.pump(50);
    EXPECT_EQ(1, window->childCount());
    view->removed();
    view->setFrame(nullptr);
    view->release();
    view = nullptr;
    EXPECT_EQ(0, window->childCount());
    EXPECT_EQ(0, frame.refs.held());
}

TEST_F(Vst3FilterEditor, AHostValueMovesTheEditorsValueToo) {
    ASSERT_EQ(kResultOk, attach());
    ASSERT_EQ(kResultOk, filter->controller()->setParamNormalized(ACTIVE_ID, 0.0));
    frame.pump(100);
    EXPECT_EQ(0.0, filter->controller()->getParamNormalized(ACTIVE_ID));
}

// The filter's state at given parameter values, as the plug-in saves it.
std::vector<uint8_t> stateAt(const float (&values)[4]) {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    for (int32_t i = 0; i < 4; ++i) effect->setParameter(i, values[i], false, false);
    std::vector<uint8_t> state(static_cast<size_t>(effect->getStateSize()));
    effect->saveState(state.data());
    return state;
}

constexpr int EDITOR_WIDTH = 456;
constexpr int EDITOR_HEIGHT = 196;

// What a view of a fresh instance given this state shows.
Picture freshViewOf(const std::shared_ptr<Vst3Module>& module, const std::vector<uint8_t>& state) {
    Vst3Instance fresh(module);
    if (fresh.restoreComponentState(state) != kResultOk) return Picture();
    HostWindow freshWindow(xvfb->name(), 800, 600, 0, 650);
    IPlugView* freshView = fresh.controller()->createView("editor");
    if (freshView == nullptr) return Picture();
    PlugFrame freshFrame;
    freshView->setFrame(&freshFrame);
    Picture picture;
    if (freshView->attached(freshWindow.handle(), kPlatformTypeX11EmbedWindowID) == kResultOk) {
        freshFrame.pump(150);
        picture = freshWindow.capture(EDITOR_WIDTH, EDITOR_HEIGHT);
        freshView->removed();
    }
    freshView->setFrame(nullptr);
    freshView->release();
    return picture;
}

// The pointer away from every editor (between the test's windows), so that no
// read-out shows.
void movePointerAway() {
    XTestPointer pointer(xvfb->name());
    if (pointer.usable()) pointer.moveTo(400, 625);
}

// A host loading a project hands the component its state and the controller
// the same, and its automation moves one parameter at a time, no control
// touched: once idled, the window shows what a view opened at those settings
// shows, every pixel (the curve included).
TEST_F(Vst3FilterEditor, RestoringAStateRedrawsTheWholeWindow) {
    movePointerAway();
    ASSERT_EQ(kResultOk, attach());
    frame.pump(150);
    const std::vector<uint8_t> state = stateAt({0.8f, 0.3f, 1.0f, 1.0f});
    ASSERT_EQ(kResultOk, filter->restoreComponentState(state));
    frame.pump(150);
    const Picture shown = window->capture(EDITOR_WIDTH, EDITOR_HEIGHT);
    const Picture expected = freshViewOf(module, state);
    ASSERT_EQ(expected.width, EDITOR_WIDTH);
    EXPECT_EQ(countMismatches(expected, shown, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0), 0)
        << describeFirstMismatch(expected, shown, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0);
}

TEST_F(Vst3FilterEditor, AutomatingEachParameterAloneRedrawsTheWholeWindow) {
    movePointerAway();
    ASSERT_EQ(kResultOk, attach());
    const std::vector<ParameterInfo> parameters = filter->parameters();
    const float defaults[4] = {0.5f, 0.5f, 0.0f, 1.0f};
    const float moved[4] = {0.85f, 0.9f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        float values[4] = {defaults[0], defaults[1], defaults[2], defaults[3]};
        values[i] = moved[i];
        ASSERT_EQ(kResultOk, filter->restoreComponentState(stateAt(defaults)));
        frame.pump(100);
        ASSERT_EQ(kResultOk, filter->controller()->setParamNormalized(parameters[i].id, moved[i]));
        frame.pump(150);
        const Picture shown = window->capture(EDITOR_WIDTH, EDITOR_HEIGHT);
        const Picture expected = freshViewOf(module, stateAt(values));
        ASSERT_EQ(expected.width, EDITOR_WIDTH);
        EXPECT_EQ(countMismatches(expected, shown, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0), 0)
            << "parameter " << i << ": "
            << describeFirstMismatch(expected, shown, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, 0);
    }
}

}  // namespace
