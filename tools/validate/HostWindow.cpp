#include "HostWindow.h"

#include <cstdint>

#ifdef VODRIN_VALIDATE_X11
#include <X11/Xlib.h>
#endif

namespace vodrin::validate {

#ifdef VODRIN_VALIDATE_X11

namespace {
// Xlib keeps one error handler per process, so this count is shared by all windows.
int gXErrors = 0;
int countXError(Display*, XErrorEvent*) {
  ++gXErrors;
  return 0;
}
}  // namespace

struct HostWindow::Impl {
  Display* display = nullptr;
  Window window = 0;
};

HostWindow::HostWindow(int width, int height) : impl_(new Impl) {
  impl_->display = XOpenDisplay(nullptr);
  if (impl_->display == nullptr) return;
  // An X error must be counted, not end the process.
  XSetErrorHandler(countXError);
  Display* d = impl_->display;
  impl_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width > 0 ? width : 640),
                                      static_cast<unsigned>(height > 0 ? height : 480), 0, 0, 0);
  XMapWindow(d, impl_->window);
  // Waits until the server has created the window, because an editor may use its id from another
  // connection.
  XSync(d, False);
}

HostWindow::~HostWindow() {
  if (impl_->display == nullptr) return;
  XDestroyWindow(impl_->display, impl_->window);
  XSync(impl_->display, False);
  XCloseDisplay(impl_->display);
}

bool HostWindow::available() const { return impl_->display != nullptr; }

// The pointer carries the window id as a number and must not be dereferenced.
void* HostWindow::handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(impl_->window)); }

unsigned HostWindow::children() const {
  if (impl_->display == nullptr) return 0;
  XSync(impl_->display, False);
  Window root = 0, parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  if (XQueryTree(impl_->display, impl_->window, &root, &parent, &list, &count) == 0) return 0;
  if (list != nullptr) XFree(list);
  return count;
}

void HostWindow::pump() {
  // XNextEvent blocks on an empty queue, hence the test first. Events are taken off and dropped.
  while (impl_->display != nullptr && XPending(impl_->display) > 0) {
    XEvent event;
    XNextEvent(impl_->display, &event);
  }
}

int HostWindow::errors() { return gXErrors; }

#else

struct HostWindow::Impl {};

HostWindow::HostWindow(int, int) : impl_(new Impl) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
HostWindow::~HostWindow() = default;
bool HostWindow::available() const { return false; }
void* HostWindow::handle() const { return nullptr; }
unsigned HostWindow::children() const { return 0; }
void HostWindow::pump() {}
int HostWindow::errors() { return 0; }

#endif

}  // namespace vodrin::validate
