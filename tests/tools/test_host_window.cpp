// SPDX-License-Identifier: ISC
// The shared window module: the host's editor window follows the editor's
// audioMasterSizeWindow while it is attached, and a private Xvfb serves
// windows, leaving DISPLAY alone when asked to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostCallback.h"
#include "PluginInstance.h"
#include "ToolTestSupport.h"
#include "XvfbDisplay.h"
#include "window/HostWindow.h"
#include "window/PrivateXServer.h"

using namespace vodrin;

namespace {

// Opens host windows on X displays made for the tests and checks their size and availability. The
// first test ties a window to a loaded plug-in for one scope, sends size requests through the host
// callback inside and after that scope, and reads the result back from the window. The others use
// a display name that cannot be opened, and a server started within the test whose name is handed
// to the window directly instead of through DISPLAY.
XvfbDisplay* const gDisplay = registerXvfbDisplay();

TEST(ToolsWindow, SizeWindowResizesTheAttachedWindow) {
    if (gDisplay->name().empty()) GTEST_SKIP() << "no Xvfb";
    auto plugin = host::PluginInstance::load(tooltest::fixturePlugin("good"));
    window::HostWindow parent(300, 200);
    ASSERT_TRUE(parent.available());
    {
        // The scope holds a raw pointer to parent, so parent is declared outside the block and
        // outlives it.
        const host::WindowScope follows(plugin->host(), window::HostWindow::resizeFromPlugin,
                                        &parent);
        // The width travels in the index argument and the height in the value argument; 1 means
        // the request was carried out.
        EXPECT_EQ(host::vodrinHostCallback(plugin->effect(), audioMasterSizeWindow, 420, 310,
                                           nullptr, 0.0f),
                  1);
        int width = 0, height = 0;
        ASSERT_TRUE(parent.sizeOf(parent.handle(), width, height));
        EXPECT_EQ(width, 420);
        EXPECT_EQ(height, 310);
        EXPECT_EQ(parent.capture().width, 420);
    }
    // Once the editor's window is gone, nothing is resized.
    EXPECT_EQ(
        host::vodrinHostCallback(plugin->effect(), audioMasterSizeWindow, 500, 400, nullptr, 0.0f),
        0);
    // The refused 500 by 400 request leaves the 420 from inside the scope.
    EXPECT_EQ(parent.width(), 420);
}

TEST(ToolsWindow, WithoutADisplayNothingIsAvailable) {
    window::HostWindow nowhere(300, 200, window::WindowPlace{":9999", "", 0, 0});
    EXPECT_FALSE(nowhere.available());
    EXPECT_EQ(nowhere.handle(), nullptr);
    EXPECT_EQ(nowhere.childCount(), -1);
    EXPECT_FALSE(window::HostWindow::resizeFromPlugin(&nowhere, 100, 100));
    EXPECT_TRUE(nowhere.capture().argb.empty());
}

TEST(ToolsWindow, PrivateServerServesWindowsWithoutTakingDisplay) {
    // The value is copied to a string before the server starts, since a later change to the
    // environment may invalidate the pointer. Unset and empty both read as "".
    const char* before = std::getenv("DISPLAY");
    const std::string display = before ? before : "";
    window::XServerOptions options;
    options.width = 640;
    options.height = 480;
    options.exportDisplay = false;
    window::PrivateXServer server(options);
    ASSERT_FALSE(server.displayName().empty());
    EXPECT_EQ(std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ""), display);
    {
        // The inner block destroys the window while its server is still running.
        window::HostWindow on(100, 80, window::WindowPlace{server.displayName(), "", 0, 0});
        EXPECT_TRUE(on.available());
    }
    server.stop();
    server.stop();  // a second stop is harmless
}

}  // namespace
