// SPDX-License-Identifier: ISC
#include "HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>

namespace vodrin::window {

namespace {

// Opens one top-level X window on its own connection and lets the caller size it, drain its events
// and read back its pixels. The constructor settles availability: if no display opens, State keeps
// a null pointer, which the later methods test before they call Xlib. Changes end in XSync, so the
// server has handled them before another connection, such as an editor's, looks at the window. The
// error counter is shared by the whole process, as Xlib's handler is.
std::atomic<int> xErrors{0};

// Xlib's default handler exits the process; a host must survive the
// plug-in's mistakes and report them.
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// Gives 16 for 0x00ff0000; a zero mask gives 0, as the loop would otherwise never end.
int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One colour channel of a pixel, scaled to 8 bits whatever the mask's width.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask would make top zero and the division below fail.
    if (mask == 0) return 0;
    const unsigned long top = mask >> lowestBit(mask);
    const unsigned long value = (pixel & mask) >> lowestBit(mask);
    // Adding half of top rounds to nearest. With mask 0xf800, top is 31, and a value of 16 gives
    // (4080 + 15) / 31 = 132, where plain division would give 131.
    return static_cast<uint32_t>((value * 255UL + top / 2) / top);
}

}  // namespace

// Kept out of the header so that its users don't pull in Xlib. The width and height are the last
// ones asked for here, not read back from the server.
struct HostWindow::State {
    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
};

HostWindow::HostWindow(int width, int height, const WindowPlace& place) : state_(new State) {
    state_->display = XOpenDisplay(place.display.empty() ? nullptr : place.display.c_str());
    // The window id and both sizes stay 0 on this path.
    if (state_->display == nullptr) return;
    // The handler belongs to the process, not to this connection: it replaces the one set before
    // and stays after this window is destroyed.
    XSetErrorHandler(countXError);
    Display* d = state_->display;
    state_->width = width > 0 ? width : 640;
    state_->height = height > 0 ? height : 480;
    state_->window = XCreateSimpleWindow(
        d, DefaultRootWindow(d), place.x, place.y, static_cast<unsigned>(state_->width),
        static_cast<unsigned>(state_->height), 0, BlackPixel(d, DefaultScreen(d)),
        BlackPixel(d, DefaultScreen(d)));
    if (!place.title.empty()) XStoreName(d, state_->window, place.title.c_str());
    XSelectInput(d, state_->window, StructureNotifyMask | ExposureMask);
    XMapRaised(d, state_->window);
    // Waits until the server has created the window, so that its id is valid on other connections
    // as soon as handle() gives it out.
    XSync(d, False);
}

HostWindow::~HostWindow() {
    Display* d = state_->display;
    if (d == nullptr) return;
    if (state_->window != 0) XDestroyWindow(d, state_->window);
    XSync(d, False);
    XCloseDisplay(d);
}

bool HostWindow::available() const {
    return state_->display != nullptr;
}

void* HostWindow::handle() const {
    return state_->display != nullptr
               ? reinterpret_cast<void*>(static_cast<uintptr_t>(state_->window))
               : nullptr;
}

int HostWindow::width() const {
    return state_->width;
}
int HostWindow::height() const {
    return state_->height;
}

void HostWindow::resize(int width, int height) {
    // A negative size would turn into a huge unsigned one in the cast below.
    if (state_->display == nullptr || width <= 0 || height <= 0) return;
    state_->width = width;
    state_->height = height;
    XResizeWindow(state_->display, state_->window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(state_->display, False);
}

void HostWindow::movePointer(int x, int y) {
    if (state_->display == nullptr) return;
    // With None as the source window, the pointer moves wherever it was before, and the four zeros
    // are ignored.
    XWarpPointer(state_->display, None, state_->window, 0, 0, 0, 0, x, y);
    XSync(state_->display, False);
}

bool HostWindow::resizeFromPlugin(void* window, int width, int height) {
    // The pointer must be the HostWindow object itself, not the X id that handle() returns.
    auto* host = static_cast<HostWindow*>(window);
    if (host == nullptr || !host->available()) return false;
    host->resize(width, height);
    return true;
}

void HostWindow::pump() {
    Display* d = state_->display;
    // XNextEvent blocks on an empty queue, so XPending is asked before each call. The events are
    // taken off and dropped.
    while (d != nullptr && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
    }
}

int HostWindow::childCount() const {
    Display* d = state_->display;
    if (d == nullptr) return -1;
    XSync(d, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, state_->window, &root, &parent, &children, &count) == 0) return -1;
    // Xlib allocates the list, which is null when there are no children; only the count is kept.
    if (children != nullptr) XFree(children);
    return static_cast<int>(count);
}

bool HostWindow::sizeOf(void* window, int& width, int& height) const {
    Display* d = state_->display;
    if (d == nullptr || window == nullptr) return false;
    XSync(d, False);
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // If the window is already gone, the call returns 0, the handler counts the error, and width
    // and height keep the caller's values.
    if (XGetGeometry(d, static_cast<Window>(reinterpret_cast<uintptr_t>(window)), &root, &x, &y, &w,
                     &h, &border, &depth) == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool HostWindow::toScreen(int x, int y, int& screenX, int& screenY) const {
    Display* d = state_->display;
    if (d == nullptr) return false;
    Window child = 0;
    return XTranslateCoordinates(d, state_->window, DefaultRootWindow(d), x, y, &screenX, &screenY,
                                 &child) != 0;
}

Pixels HostWindow::capture(int width, int height) const {
    Pixels pixels;
    Display* d = state_->display;
    if (d == nullptr || width <= 0 || height <= 0) return pixels;
    XSync(d, False);
    // The parent's contents include its mapped, unobscured children: on a
    // server without a compositor that is what the screen shows.
    XImage* image = XGetImage(d, state_->window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // XGetImage fails when the window isn't viewable or the rectangle reaches outside it; the
    // result then stays 0 by 0 with no pixels.
    if (image == nullptr) return pixels;
    // The window inherited the root's visual, which is the default one, so these masks describe
    // its pixels.
    Visual* visual = DefaultVisual(d, DefaultScreen(d));
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Alpha is forced to opaque. On a 5-6-5 visual, pixel 0xf800 has red 31 of 31 and
            // becomes 0xffff0000.
            pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(width) +
                        static_cast<size_t>(x)] =
                0xff000000u | (channel(pixel, visual->red_mask) << 16) |
                (channel(pixel, visual->green_mask) << 8) | channel(pixel, visual->blue_mask);
        }
    XDestroyImage(image);
    return pixels;
}

int HostWindow::errorCount() {
    return xErrors.load();
}

}  // namespace vodrin::window
