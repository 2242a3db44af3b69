// SPDX-License-Identifier: ISC
// Drawing into a child window of the host's window. The frame draws into an
// image in memory (the backing store), which present() copies to the window;
// an expose redraws the frame there. The window lives on a Display connection
// of its own, used only from the thread that made the frame.
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <cstdint>

#include "CFrame.h"
#include "EventLoopTimer.h"
#include "FrameBackend.h"
#include "PointerInput.h"
#include "X11ErrorTrap.h"
#include "X11Input.h"

namespace VSTGUI {

namespace {

// Answers the pointer with XQueryPointer; once the window is gone (the host
// destroyed its own), every button reads as released so mouse loops end.
class X11Pointer : public PointerSource {
public:
    X11Pointer(Display* d, Window w, const bool& gone, const PixelScale& scale)
        : display(d), window(w), windowGone(gone), pixels(scale) {}
    PointerState current() override { return query(); }
    PointerState next() override { return query(); }

private:
    PointerState query() {
        PointerState s;
        if (windowGone) return s;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        X11ErrorTrap trap(display);
        if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) &&
            !trap.failed()) {
            s.where = CPoint(pixels.toUnits(x), pixels.toUnits(y));
            s.buttons = buttonsFromX11State(mask);
        }
        return s;
    }
    Display* display;
    Window window;
    const bool& windowGone;
    const PixelScale& pixels;
};

class X11Backend : public FrameBackend {
public:
    X11Backend(Display* d, Window w, GC gc_, Visual* visual_, int depth_, int width_, int height_,
               const PixelScale& scale)
        : display(d), window(w), pixels(scale), pointerSource(d, w, windowGone, pixels),
          visual(visual_), depth(depth_), width(width_), height(height_), gc(gc_) {
        backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // The usual 24-bit true-colour visual stores pixels as cairo does: the
        // backing store then goes to the window as it is. Other visuals go
        // through cairo's X surface.
        directPixels = (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
                       visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                       ImageByteOrder(display) == LSBFirst;
        if (!directPixels) {
            X11ErrorTrap trap(display);
            windowSurface = cairo_xlib_surface_create(display, window, visual, width, height);
            if (trap.failed()) windowGone = true;
        }
    }

    ~X11Backend() override {
        cairo_surface_destroy(backing);
        {
            // The host may have destroyed its window, and ours with it, already.
            X11ErrorTrap trap(display);
            if (windowSurface) {
                // Cairo's data for this connection goes with it.
                cairo_surface_finish(windowSurface);
                cairo_device_finish(cairo_surface_get_device(windowSurface));
                cairo_surface_destroy(windowSurface);
            }
            XFreeGC(display, gc);
            if (!windowGone) XDestroyWindow(display, window);
            trap.failed();
        }
        XCloseDisplay(display);
    }

    cairo_surface_t* surface() override { return backing; }

    void present(const CRect& area) override {
        if (windowGone) return;
        // Any X error here means the window went away under us.
        X11ErrorTrap trap(display);
        CRect r = pixels.toPixels(area);
        r.bound(CRect(0, 0, width, height));
        if (!r.isEmpty()) {
            if (directPixels)
                putBacking(r);
            else
                paintThroughCairo(r);
        }
        // failed() waits until the server has drawn it, so what others read of the window is
        // current.
        if (trap.failed()) windowGone = true;
    }

    void resize(CCoord w, CCoord h) override {
        width = pixels.toPixels(w);
        height = pixels.toPixels(h);
        cairo_surface_destroy(backing);
        backing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (windowGone) return;
        X11ErrorTrap trap(display);
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (windowSurface) cairo_xlib_surface_set_size(windowSurface, width, height);
        if (trap.failed()) windowGone = true;
    }

    PointerSource& pointer() override { return pointerSource; }

    void putBacking(const CRect& r) {
        cairo_surface_flush(backing);
        XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(cairo_image_surface_get_data(backing)),
                                     static_cast<unsigned>(width), static_cast<unsigned>(height),
                                     32, cairo_image_surface_get_stride(backing));
        if (image == nullptr) return;
        XPutImage(display, window, gc, image, static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
        image->data = nullptr;  // the pixels belong to the backing store
        XDestroyImage(image);
    }

    void paintThroughCairo(const CRect& r) {
        cairo_t* cr = cairo_create(windowSurface);
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, backing, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(windowSurface);
    }

    void pumpEvents(CFrame& frame) override {
        // Inside a control's mouse loop: wait a moment for events rather than spin.
        if (frame.isTracking() && !windowGone && XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        // This pump is the user-interface thread's event loop while a window is
        // open: the thread's idle timers fire here (nested pumps from inside a
        // timer's procedure fire none).
        platform::fireDueEventLoopTimers();
        bool exposed = false;
        CRect exposedArea;
        bool moved = false;
        bool left = false;
        CPoint lastMotion;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case Expose: {
                CRect r = pixels.toUnits(CRect(event.xexpose.x, event.xexpose.y,
                                               event.xexpose.x + event.xexpose.width,
                                               event.xexpose.y + event.xexpose.height));
                if (!exposed) {
                    exposedArea = r;
                } else {
                    if (r.left < exposedArea.left) exposedArea.left = r.left;
                    if (r.top < exposedArea.top) exposedArea.top = r.top;
                    if (r.right > exposedArea.right) exposedArea.right = r.right;
                    if (r.bottom > exposedArea.bottom) exposedArea.bottom = r.bottom;
                }
                exposed = true;
                break;
            }
            case MappingNotify:
                // The keyboard layout changed: key events are translated afresh.
                XRefreshKeyboardMapping(&event.xmapping);
                break;
            case DestroyNotify:
                if (event.xdestroywindow.window == window) windowGone = true;
                break;
            case MotionNotify:
                // Only the newest position matters; the frame works out what lies under it.
                moved = true;
                lastMotion =
                    CPoint(pixels.toUnits(event.xmotion.x), pixels.toUnits(event.xmotion.y));
                break;
            case EnterNotify:
                moved = true;
                lastMotion =
                    CPoint(pixels.toUnits(event.xcrossing.x), pixels.toUnits(event.xcrossing.y));
                break;
            case LeaveNotify:
                // A pointer grabbed by a held button still belongs to the window.
                if (event.xcrossing.mode == NotifyNormal &&
                    event.xcrossing.detail != NotifyInferior) {
                    moved = false;
                    left = true;
                }
                break;
            case ButtonPress:
                // A control's mouse loop reads the pointer itself; a press meanwhile is not a new
                // click.
                if (!frame.isTracking()) {
                    // Moves before the press are older than what the press handler sees.
                    moved = false;
                    left = false;
                    handlePress(frame, event.xbutton);
                }
                break;
            case KeyPress:
            case KeyRelease:
                if (!frame.isTracking()) {
                    VstKeyCode code = keyCodeFromX11(event.xkey);
                    if (event.type == KeyPress)
                        frame.onKeyDown(code);
                    else
                        frame.onKeyUp(code);
                }
                break;
            default:
                break;
            }
        }
        if (left) frame.onMouseExited();
        if (moved) frame.onMouseMoved(lastMotion);
        if (exposed && !windowGone) frame.drawRect(nullptr, exposedArea);
    }

    void* nativeWindow() const override {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    }

    int eventDescriptor() const override { return ConnectionNumber(display); }

private:
    void handlePress(CFrame& frame, XButtonEvent& e) {
        CPoint where(pixels.toUnits(e.x), pixels.toUnits(e.y));
        if (e.button == Button4 || e.button == Button5) {
            frame.onWheel(nullptr, where, e.button == Button4 ? 1.f : -1.f);
            return;
        }
        long button = buttonFromX11Button(e.button);
        if (button == 0) return;
        {
            // Keys go to the window that was clicked.
            X11ErrorTrap trap(display);
            XSetInputFocus(display, window, RevertToParent, e.time);
            if (trap.failed()) windowGone = true;
        }
        frame.mouse(nullptr, where, buttonsFromX11State(e.state) | button);
    }

    Display* display;
    Window window;
    bool windowGone = false;
    PixelScale pixels;
    X11Pointer pointerSource;
    Visual* visual;
    int depth;
    int width;
    int height;
    GC gc;
    bool directPixels = false;
    cairo_surface_t* windowSurface = nullptr;
    cairo_surface_t* backing = nullptr;
};

}  // namespace

std::unique_ptr<FrameBackend> createX11Backend(void* parentWindow, CCoord w, CCoord h,
                                               double scale) {
    PixelScale pixels;
    pixels.scale = scale;
    const int pixelWidth = pixels.toPixels(w);
    const int pixelHeight = pixels.toPixels(h);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    Window parent = static_cast<Window>(reinterpret_cast<uintptr_t>(parentWindow));
    XWindowAttributes parentAttributes;
    Window window = 0;
    GC gc = nullptr;
    bool made = false;
    {
        // The trap must end before the connection closes.
        X11ErrorTrap trap(display);
        if (XGetWindowAttributes(display, parent, &parentAttributes) && !trap.failed()) {
            XSetWindowAttributes attributes;
            attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                    PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                    KeyPressMask | KeyReleaseMask | StructureNotifyMask;
            attributes.background_pixel =
                BlackPixel(display, XScreenNumberOfScreen(parentAttributes.screen));
            window =
                XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(pixelWidth),
                              static_cast<unsigned>(pixelHeight), 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWEventMask | CWBackPixel, &attributes);
            XMapWindow(display, window);
            gc = XCreateGC(display, window, 0, nullptr);
            made = !trap.failed();
        }
    }
    if (!made) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<FrameBackend>(
        new X11Backend(display, window, gc, parentAttributes.visual, parentAttributes.depth,
                       pixelWidth, pixelHeight, pixels));
}

}  // namespace VSTGUI
