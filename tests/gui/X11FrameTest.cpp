// SPDX-License-Identifier: ISC
// The frame in an X11 child window of a host window, on a private Xvfb.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "X11TestSupport.h"
#include "XvfbDisplay.h"

#include <X11/keysym.h>
#include <poll.h>

using namespace guitest;

// Runs the frame against a real X server and compares what the frame reports with what the server
// tells the host. The display is registered during static initialisation, before any test runs,
// and tests are skipped where none is available. Most tests create a frame inside the host's
// parent window, send requests or fake input from the host's side, sync so that the server has
// processed them, and then let the frame pick up its events. The last tests take the window away
// or never provide a valid one, and expect the frame to carry on offscreen.
static XvfbDisplay* xvfb = registerXvfbDisplay();

namespace {

struct GuiX11Fixture : ::testing::Test {
    HostDisplay host;
    void SetUp() override {
        // The name is checked first, so no connection is tried without a display. A skip in SetUp
        // also keeps the test body from running.
        if (xvfb->name().empty() || !host.open()) GTEST_SKIP() << "no X display";
    }
    Window windowOf(CFrame* frame) {
        // The handle arrives as a pointer but an X window is an integer id, hence the detour
        // through uintptr_t.
        return static_cast<Window>(reinterpret_cast<uintptr_t>(frame->getNativeWindow()));
    }
};

}  // namespace

TEST_F(GuiX11Fixture, TheFrameIsAChildWindowOfTheHostWindowAndClosingRemovesIt) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    Window own = windowOf(frame);
    ASSERT_NE(own, 0u);
    std::vector<Window> children = host.childrenOf(host.parent);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], own);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display, own, &attributes));
    EXPECT_EQ(attributes.width, 120);
    EXPECT_EQ(attributes.height, 80);
    frame->forget();
    // The server is asked again, so this shows that the window itself is gone and not just the
    // frame object.
    EXPECT_TRUE(host.childrenOf(host.parent).empty());
}

TEST_F(GuiX11Fixture, AnExposeDrawsTheFrameIntoTheWindow) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    auto* view = new CountedView(CRect(0, 0, 120, 80));
    frame->addView(view);
    frame->idle();  // the first full draw
    Window own = windowOf(frame);
    int r = 0, g = 0, b = 0;
    host.pixel(own, 50, 40, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);

    // Clearing the window from outside wipes it and sends an expose.
    XClearArea(host.display, own, 0, 0, 0, 0, True);
    // Xlib buffers requests; the sync makes sure the clear has happened before the pixel is read.
    XSync(host.display, False);
    host.pixel(own, 50, 40, r, g, b);
    EXPECT_EQ(r, 0);  // cleared to the window's black background
    // The view was not marked dirty, so the red can only return through the waiting expose event.
    frame->pumpEvents();
    host.pixel(own, 50, 40, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    frame->forget();
}

TEST_F(GuiX11Fixture, ARealClickReachesTheControlUnderIt) {
    RecordingListener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    auto* left = new COnOffButton(CRect(0, 0, 60, 80), &listener, 1, nullptr);
    auto* right = new COnOffButton(CRect(60, 0, 120, 80), &listener, 2, nullptr);
    frame->addView(left);
    frame->addView(right);
    frame->idle();
    // x = 90 falls into the right button, which spans 60 to 120.
    host.click(windowOf(frame), 90, 40);
    frame->idle();
    EXPECT_FLOAT_EQ(right->getValue(), 1.f);
    EXPECT_FLOAT_EQ(left->getValue(), 0.f);
    // Both buttons share the listener, so a stray call from the left one, or a second toggle on
    // release, would show up in this count.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].control, right);
    frame->forget();
}

TEST_F(GuiX11Fixture, TheWheelReachesTheViewUnderThePointer) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    auto* knob = new CKnob(CRect(0, 0, 120, 80), nullptr, 0, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);
    frame->idle();
    // X reports wheel turns as button clicks, with button 4 for one notch up, which is worth 0.1
    // here.
    host.click(windowOf(frame), 30, 30, 4);  // wheel up
    frame->idle();
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    frame->forget();
}

namespace {

// Answers 1 to each key, marking it as handled, and stores a copy of every key press for
// comparison after the events have been processed.
class KeyRecorder : public CView {
public:
    using CView::CView;
    long onKeyDown(VstKeyCode& key) override {
        downs.push_back(key);
        return 1;
    }
    long onKeyUp(VstKeyCode&) override {
        ++ups;
        return 1;
    }
    std::vector<VstKeyCode> downs;
    int ups = 0;
};

}  // namespace

TEST_F(GuiX11Fixture, KeysReachTheFrameAsVstKeyCodes) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    auto* view = new KeyRecorder(CRect(0, 0, 120, 80));
    frame->addView(view);
    frame->idle();
    // The server sends key events to the focus window, so the frame's window is given the focus
    // before any key is faked.
    XSetInputFocus(host.display, windowOf(frame), RevertToParent, CurrentTime);
    struct Key {
        KeySym sym;
        int character;
        unsigned char virt;
    };
    // A printable key carries its character and no virtual code; a named key carries the reverse.
    const Key keys[] = {
        {XK_a, 'a', 0}, {XK_Left, 0, kVirtualKeyLeft}, {XK_Return, 0, kVirtualKeyReturn}};
    for (const Key& k : keys) {
        // Fake events take key codes, which depend on the server's keyboard map, so each symbol is
        // looked up.
        KeyCode code = XKeysymToKeycode(host.display, k.sym);
        XTestFakeKeyEvent(host.display, code, True, CurrentTime);
        XTestFakeKeyEvent(host.display, code, False, CurrentTime);
    }
    XSync(host.display, False);
    // One idle call has to work through all six waiting events, three presses and three releases.
    frame->idle();
    ASSERT_EQ(view->downs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view->downs[i].character, keys[i].character);
        EXPECT_EQ(view->downs[i].virt, keys[i].virt);
    }
    EXPECT_EQ(view->ups, 3);
    frame->forget();
}

TEST_F(GuiX11Fixture, TheBackendReportsThePointerAndButtons) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    Window own = windowOf(frame);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Fake motion is given in root coordinates. The point (17, 23) is translated from the frame's
    // window first, and the query must bring it back to the same frame coordinates.
    XTranslateCoordinates(host.display, own, DefaultRootWindow(host.display), 17, 23, &rootX,
                          &rootY, &child);
    XTestFakeMotionEvent(host.display, DefaultScreen(host.display), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(host.display, 1, True, CurrentTime);
    XSync(host.display, False);
    // Queried without idle or pumpEvents in between: the state has to come from the backend at
    // once, not from events handled earlier.
    PointerState held = frame->queryPointer(false);
    // Releasing also keeps the button from staying down on the server for whatever test runs next.
    XTestFakeButtonEvent(host.display, 1, False, CurrentTime);
    XSync(host.display, False);
    PointerState released = frame->queryPointer(true);
    EXPECT_EQ(held.where, CPoint(17, 23));
    EXPECT_EQ(held.buttons & kLButton, kLButton);
    EXPECT_EQ(released.buttons & kLButton, 0);
    frame->forget();
}

TEST_F(GuiX11Fixture, SetSizeResizesTheWindow) {
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.parentHandle(), nullptr);
    EXPECT_TRUE(frame->setSize(200, 60));
    frame->idle();
    XWindowAttributes attributes;
    XSync(host.display, False);
    // The size is read from the server, so a frame that only changed its own rectangle would fail.
    ASSERT_TRUE(XGetWindowAttributes(host.display, windowOf(frame), &attributes));
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 60);
    frame->forget();
}

TEST_F(GuiX11Fixture, TheEventDescriptorTurnsReadableWhenAnEventWaits) {
    CFrame* frame = new CFrame(CRect(0, 0, 40, 40), host.parentHandle(), nullptr);
    // Works off the events caused by opening the window, so that the first poll finds nothing.
    frame->idle();
    int fd = frame->getEventDescriptor();
    ASSERT_GE(fd, 0);
    pollfd before{fd, POLLIN, 0};
    EXPECT_EQ(poll(&before, 1, 0), 0);
    XClearArea(host.display, windowOf(frame), 0, 0, 0, 0, True);
    XSync(host.display, False);
    pollfd after{fd, POLLIN, 0};
    // Delivery is asynchronous, so this poll waits up to a second, whereas the one before returned
    // at once.
    EXPECT_EQ(poll(&after, 1, 1000), 1);
    frame->forget();
}

TEST_F(GuiX11Fixture, AnOffscreenFrameHasNoEventDescriptor) {
    // An id of 1 names no window on the server, so the frame falls back to offscreen and has no
    // connection to wait on.
    CFrame frame(CRect(0, 0, 30, 30), reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(frame.getEventDescriptor(), -1);
}

TEST_F(GuiX11Fixture, ABogusParentWindowGivesAnOffscreenFrameInsteadOfDying) {
    // Ids the server never handed out, and one of a window already destroyed.
    Window gone = XCreateSimpleWindow(host.display, host.parent, 0, 0, 10, 10, 0, 0, 0);
    // This id was valid a moment ago; the sync makes sure it is dead before a frame is offered it
    // as a parent.
    XDestroyWindow(host.display, gone);
    XSync(host.display, False);
    for (uintptr_t id : {uintptr_t(1), uintptr_t(0x7fffff0), uintptr_t(gone)}) {
        SCOPED_TRACE(id);
        CFrame frame(CRect(0, 0, 30, 30), reinterpret_cast<void*>(id), nullptr);
        EXPECT_EQ(frame.getNativeWindow(), nullptr);
        frame.addView(new CountedView(CRect(0, 0, 30, 30)));
        // Drawing must work without a window: the view's default red fill shows up in the rendered
        // picture.
        EXPECT_TRUE(sameColor(renderFrame(frame).at(5, 5), kRedCColor));
    }
}

TEST_F(GuiX11Fixture, AFrameWhoseHostWindowWentFirstStillClosesCleanly) {
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), host.parentHandle(), nullptr);
    // Destroying a window destroys its children as well, so the frame's own window disappears
    // without the frame having asked for it.
    XDestroyWindow(host.display, host.parent);
    host.parent = 0;
    XSync(host.display, False);
    // None of this may reach Xlib's default error handler, which ends the process.
    frame->addView(new CountedView(CRect(0, 0, 50, 50)));
    frame->idle();
    frame->draw();
    // Resizing succeeds although no window is left to resize.
    EXPECT_TRUE(frame->setSize(60, 60));
    EXPECT_EQ(frame->queryPointer(false).buttons, 0);
    // The frame goes on drawing offscreen.
    EXPECT_TRUE(sameColor(renderFrame(*frame).at(55, 55), kBlackCColor));
    // The new size took effect: (55, 55) lies outside the 50 x 50 view but inside the enlarged
    // frame and shows black, while (5, 5) still shows the view.
    EXPECT_TRUE(sameColor(renderFrame(*frame).at(5, 5), kRedCColor));
    frame->forget();
}

TEST_F(GuiX11Fixture, OpeningAndClosingManyTimesLeavesNoWindow) {
    for (int i = 0; i < 20; ++i) {
        CFrame* frame = new CFrame(CRect(0, 0, 40, 40), host.parentHandle(), nullptr);
        frame->addView(new CountedView(CRect(0, 0, 40, 40)));
        frame->idle();
        frame->forget();
    }
    // The parent is the same for all 20 rounds, so a window left by any one of them would still be
    // listed.
    EXPECT_TRUE(host.childrenOf(host.parent).empty());
}
