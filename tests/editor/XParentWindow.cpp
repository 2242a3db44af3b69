/*
 * Owns one X connection and one mapped window, and answers questions about windows over that
 * connection. When the display cannot be opened, no window is created and the methods report null,
 * false or -1 instead. Both queries synchronise with the server before they read.
 */
#include "XParentWindow.h"

#include <X11/Xlib.h>

XParentWindow::XParentWindow(const std::string& displayName, int width, int height)
    : display(XOpenDisplay(displayName.c_str())) {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return;
    window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(d, window);
    // Waits until the server has handled the creation and mapping, so that another connection can
    // use the window id straight away.
    XSync(d, False);
}

XParentWindow::~XParentWindow() {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return;
    XDestroyWindow(d, window);
    XCloseDisplay(d);
}

void* XParentWindow::handle() const {
    // The pointer carries the id as a number and must never be dereferenced; sizeOf casts it back.
    return display != nullptr ? reinterpret_cast<void*>(window) : nullptr;
}

// The outputs are written only on success, so after false the caller's width and height keep their
// old values.
bool XParentWindow::sizeOf(void* target, int& width, int& height) const {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr || target == nullptr) return false;
    XSync(d, False);
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(d, reinterpret_cast<Window>(target), &root, &x, &y, &w, &h, &border, &depth) == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int XParentWindow::childCount() const {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return -1;
    XSync(d, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, window, &root, &parent, &children, &count) == 0) return -1;
    // Only the count is wanted, but Xlib allocates the list as well; it is null when there are no
    // children.
    if (children != nullptr) XFree(children);
    return static_cast<int>(count);
}
