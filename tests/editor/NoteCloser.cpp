// SPDX-License-Identifier: ISC
#include "NoteCloser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

NoteCloser::NoteCloser(const std::string& displayName)
    : display(XOpenDisplay(displayName.c_str())) {}

NoteCloser::~NoteCloser() {
    if (display != nullptr) XCloseDisplay(static_cast<Display*>(this->display));
}

bool NoteCloser::closeWindowTitled(const std::string& title) {
    if (this->display == nullptr) return false;
    Display* display = static_cast<Display*>(this->display);
    bool found = false;
    // The window may not exist yet when the search starts, so each miss is followed by a 10 ms
    // pause and a fresh list of children.
    for (int attempt = 0; attempt < 500 && !found; ++attempt) {
        Window root = DefaultRootWindow(display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
            for (unsigned int k = 0; k < count && !found; ++k) {
                char* name = nullptr;
                // A window without a title yields no name and is passed over. A name that is
                // returned belongs to the caller and goes back through XFree.
                if (XFetchName(display, children[k], &name) != 0 && name != nullptr) {
                    if (title == name) {
                        XEvent close{};
                        close.xclient.type = ClientMessage;
                        close.xclient.window = children[k];
                        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
                        // Format 32 makes the payload an array of longs, which is why the atom
                        // goes into data.l.
                        close.xclient.format = 32;
                        close.xclient.data.l[0] =
                            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
                        XSendEvent(display, children[k], False, NoEventMask, &close);
                        // XSendEvent only queues the request. The loop ends here, so without the
                        // flush it could stay in the output buffer.
                        XFlush(display);
                        found = true;
                    }
                    XFree(name);
                }
            }
            if (children != nullptr) XFree(children);
        }
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return found;
}
