// SPDX-License-Identifier: ISC
// A host side for the X11 tests: a connection of the test's own and a
// top-level window to act as the host's parent window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct HostDisplay {
    Display* display = nullptr;
    Window parent = 0;

    bool open() {
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        int screen = DefaultScreen(display);
        parent = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 300, 200, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XMapWindow(display, parent);
        XSync(display, False);
        return true;
    }
    ~HostDisplay() {
        if (display) {
            if (parent) XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(parent)); }

    std::vector<Window> childrenOf(Window w) {
        Window root = 0, up = 0;
        Window* list = nullptr;
        unsigned int n = 0;
        std::vector<Window> out;
        if (XQueryTree(display, w, &root, &up, &list, &n)) {
            out.assign(list, list + n);
            if (list) XFree(list);
        }
        return out;
    }

    // The pixel of window w at x, y as 8-bit red, green, blue.
    void pixel(Window w, int x, int y, int& r, int& g, int& b) {
        XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        unsigned long p = XGetPixel(image, 0, 0);
        auto channel = [p](unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return static_cast<int>(((p >> shift) & mask) * 255 / (mask ? mask : 1));
        };
        r = channel(image->red_mask);
        g = channel(image->green_mask);
        b = channel(image->blue_mask);
        XDestroyImage(image);
    }

    // A real click (press and release) at x, y of window w, through XTest.
    void click(Window w, int x, int y, unsigned int button = 1) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, w, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XSync(display, False);
    }
};
