// SPDX-License-Identifier: ISC
// The filter's CLAP editor as Qtractor shows it: embedded in an X11 window of
// ours on a private Xvfb, idled only through the host's timer and descriptor
// support, clicked with XTest (its edits reach the host as a gesture around
// the value), and destroyed with everything it registered.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ClapTestSupport.h"
#include "EditorWait.h"
#include "HostWindow.h"
#include "XvfbDisplay.h"

using namespace clap;
using namespace vodrin::claphost;
using namespace vodrin::claptest;

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

// The "Active" button's middle in the editor.
constexpr int ACTIVE_X = 152 + 14;
constexpr int ACTIVE_Y = 117 + 14;

class ClapEditor : public ::testing::Test {
protected:
    std::unique_ptr<ClapPluginInstance> filter;
    std::unique_ptr<HostWindow> window;

    void SetUp() override {
        if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        filter = freshFilter();
        window = std::make_unique<HostWindow>(xvfb->name(), 800, 600);
        ASSERT_NE(nullptr, window->handle());
    }
    void TearDown() override {
        filter.reset();
        window.reset();
    }
    unsigned long parent() { return reinterpret_cast<unsigned long>(window->handle()); }
};

}  // namespace

TEST_F(ClapEditor, SupportsOnlyEmbeddingInX11) {
    const auto* gui = static_cast<const clap_plugin_gui*>(filter->extension(CLAP_EXT_GUI));
    EXPECT_TRUE(gui->is_api_supported(filter->plugin(), "x11", false));
    EXPECT_FALSE(gui->is_api_supported(filter->plugin(), "x11", true));
    EXPECT_FALSE(gui->is_api_supported(filter->plugin(), "wayland", false));
    EXPECT_FALSE(gui->is_api_supported(filter->plugin(), nullptr, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(filter->plugin(), &api, &floating));
    EXPECT_STREQ(api, "x11");
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->can_resize(filter->plugin()));
}

TEST_F(ClapEditor, OpensAsOneChildWindowIdledByTheHostsTimerAndDescriptor) {
    ASSERT_TRUE(filter->openEditor(parent()));
    EXPECT_GT(filter->editorWidth(), 0u);
    EXPECT_GT(filter->editorHeight(), 0u);
    EXPECT_EQ(1, window->childCount());
    ASSERT_EQ(filter->host().timers.size(), 1u);
    EXPECT_EQ(filter->host().descriptors.size(), 1u);
    filter->pumpMainThread(300);
    EXPECT_GT(filter->timerCalls, 3);
    // The pointer over the editor brings events on its connection.
    int x = 0, y = 0;
    ASSERT_TRUE(window->toScreen(20, 20, x, y));
    XTestPointer pointer(xvfb->name());
    ASSERT_TRUE(pointer.usable());
    pointer.moveTo(x, y);
    pointer.moveTo(x + 10, y + 10);
    filter->pumpMainThread(200);
    EXPECT_GT(filter->descriptorCalls, 0);
    EXPECT_EQ(filter->host().wrongThreadCalls, 0);
}

TEST_F(ClapEditor, DestroyingClosesTheWindowAndUnregistersEverything) {
    ASSERT_TRUE(filter->openEditor(parent()));
    filter->pumpMainThread(50);
    filter->closeEditor();
    EXPECT_EQ(0, window->childCount());
    EXPECT_TRUE(filter->host().timers.empty());
    EXPECT_TRUE(filter->host().descriptors.empty());
    // A second opening works like the first.
    ASSERT_TRUE(filter->openEditor(parent()));
    EXPECT_EQ(1, window->childCount());
}

TEST_F(ClapEditor, WithoutAParentWindowNothingOpens) {
    EXPECT_FALSE(filter->openEditor(0));
    EXPECT_EQ(0, window->childCount());
    EXPECT_TRUE(filter->host().timers.empty());
}

// A click on "Active" while not processing: the value changes at once, the
// host is asked for a flush, and the flush brings begin, value, end.
TEST_F(ClapEditor, AClickReachesTheHostAsAGestureAroundTheValue) {
    ASSERT_TRUE(filter->openEditor(parent()));
    filter->pumpMainThread(100);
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
    for (int i = 0; i < 100 && !(done && filter->host().flushRequests > 0); ++i)
        filter->pumpMainThread(20);
    user.join();
    filter->pumpMainThread(50);
    EXPECT_GT(filter->host().flushRequests, 0);
    filter->flush(nullptr);
    std::vector<ClapOutputEvents::Event> mine;
    for (const auto& e : filter->output.events)
        if (e.id == ACTIVE) mine.push_back(e);
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(mine.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ(mine[mine.size() - 2].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(mine[mine.size() - 2].value, 0.0);
    double value = 1.0;
    ASSERT_TRUE(filter->value(ACTIVE, value));
    EXPECT_EQ(value, 0.0);
}
