// SPDX-License-Identifier: ISC
// The kit's note window: drawn with cairo on an X11 window of its own
// connection; dismissed by OK, Return, Escape or the window manager's close.
#include "MessageWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <string>

#include "X11ErrorTrap.h"

namespace VSTGUI {

namespace {

// Shows a small note with a message, an explanation and an OK button. open() makes the connection
// and the window, pumpEvents() hands events to Impl::handle(), which repaints or sets done, and
// close() releases everything; run() joins these into one blocking call. The state lives in Impl,
// where a null display means that nothing is open.
const int kWidth = 380;
const int kHeight = 130;
// The OK button, in window pixels.
const int kOkLeft = kWidth - 96;
const int kOkTop = kHeight - 42;
const int kOkRight = kWidth - 16;
const int kOkBottom = kHeight - 14;

}  // namespace

struct MessageWindow::Impl {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
    std::string message;
    std::string explanation;
    // Set by handle() and reset only by open(), so it survives close().
    bool done = false;
    // Made by the first draw() and released in close() while the connection is still open.
    cairo_surface_t* surface = nullptr;

    void draw() {
        if (surface == nullptr) {
            XWindowAttributes attributes;
            // The cairo surface has to use the window's own visual, so the server is asked for it.
            if (!XGetWindowAttributes(display, window, &attributes)) return;
            surface =
                cairo_xlib_surface_create(display, window, attributes.visual, kWidth, kHeight);
        }
        // Drawn in memory first and copied over, so no glyphs are cached on the X connection.
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, 16, 30);
        cairo_show_text(cr, message.c_str());
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, 16, 56);
        cairo_show_text(cr, explanation.c_str());
        // The half pixel puts the one-pixel outline on whole pixels: the left edge at 284.5 fills
        // column 284 and the right edge at 363.5 fills column 363, the same columns that handle()
        // accepts for a click.
        cairo_rectangle(cr, kOkLeft + 0.5, kOkTop + 0.5, kOkRight - kOkLeft - 1,
                        kOkBottom - kOkTop - 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Keeps the path, which the stroke below still needs.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, "OK", &extents);
        cairo_move_to(cr, (kOkLeft + kOkRight - extents.x_advance) * 0.5, kOkBottom - 9);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_show_text(cr, "OK");
        cairo_destroy(cr);
        cairo_t* window = cairo_create(surface);
        cairo_set_source_surface(window, image, 0, 0);
        cairo_paint(window);
        cairo_destroy(window);
        cairo_surface_destroy(image);
        cairo_surface_flush(surface);
        XFlush(display);
    }

    void handle(XEvent& event) {
        switch (event.type) {
        case Expose:
            // Expose events come in runs and count says how many follow, so the whole window is
            // redrawn once, at the last of them.
            if (event.xexpose.count == 0) draw();
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1 && event.xbutton.x >= kOkLeft &&
                event.xbutton.x < kOkRight && event.xbutton.y >= kOkTop &&
                event.xbutton.y < kOkBottom)
                done = true;
            break;
        case KeyPress: {
            // Index 0 is the key without modifiers, so Shift or Caps Lock makes no difference.
            KeySym sym = XLookupKeysym(&event.xkey, 0);
            if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape) done = true;
            break;
        }
        case ClientMessage:
            // The window manager's close request carries the atom registered in open() as its
            // first value.
            if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) done = true;
            break;
        // The window can also be destroyed from outside; without this, run() would wait for events
        // that no longer come.
        case DestroyNotify:
            done = true;
            break;
        default:
            break;
        }
    }
};

MessageWindow::MessageWindow() : impl(new Impl) {}

MessageWindow::~MessageWindow() {
    close();
    delete impl;
}

bool MessageWindow::open(const char* message, const char* explanation, unsigned long transientFor) {
    // A note that is still open is dropped first, so open() can be called repeatedly on one
    // object.
    close();
    impl->display = XOpenDisplay(nullptr);
    if (impl->display == nullptr) return false;
    Display* d = impl->display;
    impl->message = message ? message : "";
    impl->explanation = explanation ? explanation : "";
    impl->done = false;
    int screen = DefaultScreen(d);
    impl->window = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, kWidth, kHeight, 1,
                                       BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, impl->window, impl->message.c_str());
    // Selected before the window is mapped, or the first Expose could be missed and the note stay
    // empty. StructureNotifyMask brings DestroyNotify.
    XSelectInput(d, impl->window,
                 ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask);
    impl->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // Without this protocol a window manager may cut the connection to close the window, and
    // Xlib's default answer to a lost connection is to exit the process.
    XSetWMProtocols(d, impl->window, &impl->deleteWindow, 1);
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        // A fixed-size note.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = kWidth;
        hints->min_height = hints->max_height = kHeight;
        XSetWMNormalHints(d, impl->window, hints);
        XFree(hints);
    }
    if (transientFor) {
        // The frame's window may be gone; that must not end the process.
        X11ErrorTrap trap(d);
        XSetTransientForHint(d, impl->window, static_cast<Window>(transientFor));
        trap.failed();
    }
    XMapRaised(d, impl->window);
    XSync(d, False);
    return true;
}

bool MessageWindow::pumpEvents(bool wait) {
    // Nothing open counts as done, so a loop on pumpEvents() ends.
    if (impl->display == nullptr) return true;
    // Blocks only if no event is queued and the note is not yet dismissed; otherwise the wait
    // might have no end.
    if (wait && !impl->done && XPending(impl->display) == 0) {
        XEvent event;
        XNextEvent(impl->display, &event);
        impl->handle(event);
    }
    while (XPending(impl->display) > 0) {
        XEvent event;
        XNextEvent(impl->display, &event);
        impl->handle(event);
    }
    return impl->done;
}

bool MessageWindow::run(const char* message, const char* explanation, unsigned long transientFor) {
    MessageWindow window;
    // False means that the note could not be shown, not that it was dismissed.
    if (!window.open(message, explanation, transientFor)) return false;
    while (!window.pumpEvents(true)) {
    }
    window.close();
    return true;
}

void MessageWindow::close() {
    if (impl->display == nullptr) return;
    {
        // The window may already be gone, as after DestroyNotify, and destroying it again raises
        // an X error. The block ends the trap's life before its display is closed.
        X11ErrorTrap trap(impl->display);
        if (impl->surface) {
            // Cairo's data for this connection goes with it.
            cairo_device_finish(cairo_surface_get_device(impl->surface));
            // Released after the device is finished, because the device pointer is borrowed from
            // the surface.
            cairo_surface_destroy(impl->surface);
            impl->surface = nullptr;
        }
        if (impl->window) XDestroyWindow(impl->display, impl->window);
        trap.failed();
    }
    XCloseDisplay(impl->display);
    // Makes a second close() do nothing, which matters as the destructor calls it again after
    // run().
    impl->display = nullptr;
    impl->window = 0;
}

unsigned long MessageWindow::getWindow() const {
    return impl->window;
}

void MessageWindow::getOkButton(long& left, long& top, long& right, long& bottom) const {
    // Left and top belong to the button, right and bottom lie just past it.
    left = kOkLeft;
    top = kOkTop;
    right = kOkRight;
    bottom = kOkBottom;
}

}  // namespace VSTGUI
