// SPDX-License-Identifier: ISC
// The kit's note window.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "X11TestSupport.h"
#include "XvfbDisplay.h"

using namespace guitest;

// Opens a note over the host window, confirms through Xlib that it is mapped and titled, then
// clicks beside its button and on it. Pumping the events answers true once the button was hit;
// closing is a separate step, after which neither the note nor the server may still know the
// window.
TEST(GuiMessageWindow, ShowsAWindowThatTheOkButtonDismisses) {
    HostDisplay host;
    if (!host.open()) GTEST_SKIP() << "no X display";
    MessageWindow note;
    ASSERT_TRUE(note.open("Preset saved", "The preset was written.", host.parent));
    Window window = static_cast<Window>(note.getWindow());
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display, window, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(host.display, window, &name));
    EXPECT_STREQ(name, "Preset saved");
    XFree(name);

    EXPECT_FALSE(note.pumpEvents(false));
    host.click(window, 10, 10);  // beside the button
    EXPECT_FALSE(note.pumpEvents(false));
    // The button's rectangle comes from the note, so the click at its middle does not depend on
    // the layout.
    long left = 0, top = 0, right = 0, bottom = 0;
    note.getOkButton(left, top, right, bottom);
    host.click(window, static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
    EXPECT_TRUE(note.pumpEvents(false));
    note.close();
    EXPECT_EQ(note.getWindow(), 0u);
    Window root = 0, up = 0;
    Window* list = nullptr;
    unsigned int n = 0;
    // Top-level windows are direct children of the root unless a window manager reparents them.
    XQueryTree(host.display, DefaultRootWindow(host.display), &root, &up, &list, &n);
    bool stillThere = false;
    for (unsigned int i = 0; i < n; ++i) stillThere = stillThere || list[i] == window;
    if (list) XFree(list);
    EXPECT_FALSE(stillThere);
}
