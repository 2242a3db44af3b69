#include "X11Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace vodrin::render {

namespace {

int gXErrors = 0;

// An error from the plug-in's requests must not end the host (Xlib's default
// handler exits): count it and go on.
int countXError(Display*, XErrorEvent*) {
  ++gXErrors;
  return 0;
}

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
  if (mask == 0) return 0;
  const unsigned long top = mask >> lowestBit(mask);
  const unsigned long value = (pixel & mask) >> lowestBit(mask);
  return static_cast<uint32_t>((value * 255UL + top / 2) / top);
}

}  // namespace

struct HostWindow::State {
  Display* display = nullptr;
  Window window = 0;
  int width = 0;
  int height = 0;
  XErrorHandler previousHandler = nullptr;
};

HostWindow::HostWindow(int width, int height, const std::string& title) : state_(new State) {
  std::unique_ptr<State> state(state_);
  state->display = XOpenDisplay(nullptr);
  if (state->display == nullptr) throw std::runtime_error("no X server: cannot open the display in $DISPLAY");
  state->previousHandler = XSetErrorHandler(countXError);
  Display* d = state->display;
  state->width = width;
  state->height = height;
  state->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, BlackPixel(d, DefaultScreen(d)),
                                      BlackPixel(d, DefaultScreen(d)));
  XStoreName(d, state->window, title.c_str());
  XSelectInput(d, state->window, StructureNotifyMask | ExposureMask);
  XMapRaised(d, state->window);
  XSync(d, False);
  state.release();
}

HostWindow::~HostWindow() {
  if (state_->window != 0) XDestroyWindow(state_->display, state_->window);
  XSync(state_->display, False);
  XCloseDisplay(state_->display);
  XSetErrorHandler(state_->previousHandler);
  delete state_;
}

void* HostWindow::handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(state_->window)); }

void HostWindow::resize(int width, int height) {
  state_->width = width;
  state_->height = height;
  XResizeWindow(state_->display, state_->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(state_->display, False);
}

void HostWindow::movePointer(int x, int y) {
  XWarpPointer(state_->display, None, state_->window, 0, 0, 0, 0, x, y);
  XSync(state_->display, False);
}

void HostWindow::pumpEvents() {
  while (XPending(state_->display) > 0) {
    XEvent event;
    XNextEvent(state_->display, &event);
  }
}

int HostWindow::errorCount() const { return gXErrors; }

Pixels HostWindow::capture() {
  Display* d = state_->display;
  XSync(d, False);
  // The parent's contents include its mapped, unobscured children: on a
  // server without a compositor that is what the screen shows.
  XImage* image = XGetImage(d, state_->window, 0, 0, static_cast<unsigned>(state_->width),
                            static_cast<unsigned>(state_->height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the editor window's pixels");
  Visual* visual = DefaultVisual(d, DefaultScreen(d));
  Pixels pixels;
  pixels.width = state_->width;
  pixels.height = state_->height;
  pixels.argb.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)] =
          0xff000000u | (channel(pixel, visual->red_mask) << 16) | (channel(pixel, visual->green_mask) << 8) |
          channel(pixel, visual->blue_mask);
    }
  XDestroyImage(image);
  return pixels;
}

void writePng(const Pixels& pixels, const std::string& path) {
  if (pixels.width <= 0 || pixels.height <= 0) throw std::runtime_error("an empty picture cannot be written");
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make a picture of " + std::to_string(pixels.width) + "x" +
                             std::to_string(pixels.height));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                pixels.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width),
                static_cast<size_t>(pixels.width) * sizeof(uint32_t));
  cairo_surface_mark_dirty(surface.get());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
}

}  // namespace vodrin::render
