// SPDX-License-Identifier: ISC
#include "HostWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Hands the window module's capture to the tests as a Picture, and sends fake mouse events over a
// separate X connection, waiting after each until the server has handled it.
Picture HostWindow::capture(int width, int height) const {
    // The qualified name picks the base class's method; capture alone would call this one again
    // without end.
    const vodrin::window::Pixels grabbed = vodrin::window::HostWindow::capture(width, height);
    Picture picture;
    picture.width = grabbed.width;
    picture.height = grabbed.height;
    picture.pixels = grabbed.argb;
    return picture;
}

XTestPointer::XTestPointer(const std::string& displayName)
    : display(XOpenDisplay(displayName.c_str())) {
    Display* d = static_cast<Display*>(display);
    int event = 0, error = 0, major = 0, minor = 0;
    // A display without XTest is closed and nulled, so usable() answers for both failures and the
    // destructor closes nothing twice.
    if (d != nullptr && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        display = nullptr;
    }
}

XTestPointer::~XTestPointer() {
    if (display != nullptr) XCloseDisplay(static_cast<Display*>(display));
}

bool XTestPointer::usable() const {
    return display != nullptr;
}

void XTestPointer::moveTo(int screenX, int screenY) {
    Display* d = static_cast<Display*>(display);
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent(d, -1, screenX, screenY, CurrentTime);
    XSync(d, False);
}

void XTestPointer::pressLeft() {
    Display* d = static_cast<Display*>(display);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
}

void XTestPointer::releaseLeft() {
    Display* d = static_cast<Display*>(display);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}
