#include "HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

HostWindow::HostWindow(const std::string& displayName, int width, int height, int x, int y)
    : display(XOpenDisplay(displayName.c_str())) {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return;
    window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(d, window);
    XSync(d, False);
}

HostWindow::~HostWindow() {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return;
    XDestroyWindow(d, window);
    XCloseDisplay(d);
}

void* HostWindow::handle() const {
    return display != nullptr ? reinterpret_cast<void*>(window) : nullptr;
}

int HostWindow::childCount() const {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return -1;
    XSync(d, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, window, &root, &parent, &children, &count) == 0) return -1;
    if (children != nullptr) XFree(children);
    return static_cast<int>(count);
}

Picture HostWindow::capture(int width, int height) const {
    Picture picture;
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return picture;
    XSync(d, False);
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    // A 24-bit true-colour screen: the pixel value is 0xRRGGBB.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return picture;
}

bool HostWindow::sizeOf(void* target, int& width, int& height) const {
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

bool HostWindow::toScreen(int x, int y, int& screenX, int& screenY) const {
    Display* d = static_cast<Display*>(display);
    if (d == nullptr) return false;
    Window child = 0;
    return XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &screenX, &screenY,
                                 &child) != 0;
}

XTestPointer::XTestPointer(const std::string& displayName)
    : display(XOpenDisplay(displayName.c_str())) {
    Display* d = static_cast<Display*>(display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (d != nullptr && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        display = nullptr;
    }
}

XTestPointer::~XTestPointer() {
    if (display != nullptr) XCloseDisplay(static_cast<Display*>(display));
}

bool XTestPointer::usable() const { return display != nullptr; }

void XTestPointer::moveTo(int screenX, int screenY) {
    Display* d = static_cast<Display*>(display);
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
