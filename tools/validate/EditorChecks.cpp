// The editor as Linux hosts drive it: size, open into an X11 parent window of
// ours, idle while pumping events, close, reopen many times, and close the
// plug-in with its editor still open.
#include "Checks.h"

#ifdef VODRIN_VALIDATE_X11
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "AudioRun.h"

namespace vodrin::validate {

#ifdef VODRIN_VALIDATE_X11

namespace {

int gXErrors = 0;
int countXError(Display*, XErrorEvent*) {
  ++gXErrors;
  return 0;
}

// Our own connection to the X server, closed after every window made on it.
struct Connection {
  Display* display = XOpenDisplay(nullptr);
  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
  }
};

struct ParentWindow {
  Display* display;
  Window window = 0;
  ParentWindow(Display* d, int width, int height) : display(d) {
    window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(d, window);
    XSync(d, False);
  }
  ~ParentWindow() {
    XDestroyWindow(display, window);
    XSync(display, False);
  }
  void* handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
  unsigned children() const {
    XSync(display, False);
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &list, &count) == 0) return 0;
    if (list != nullptr) XFree(list);
    return count;
  }
  void pump() const {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
};

struct Size {
  int width = 0;
  int height = 0;
  bool given = false;
};

Size editorSize(PluginInstance& plugin) {
  ERect* rect = nullptr;
  Size size;
  if (plugin.dispatch(effEditGetRect, 0, 0, &rect) != 0 && rect != nullptr) {
    size.width = rect->right - rect->left;
    size.height = rect->bottom - rect->top;
    size.given = true;
  }
  return size;
}

void idle(PluginInstance& plugin, const ParentWindow& parent, int times) {
  for (int i = 0; i < times; ++i) {
    plugin.dispatch(effEditIdle);
    parent.pump();
  }
}

}  // namespace

void runEditorChecks(CheckContext& context) {
  const std::string first = "editor.open-idle-close";
  auto plugin = context.started(first);
  if (plugin == nullptr) return;
  if (!plugin->hasEditor()) {
    context.sink().skip("editor", "the plug-in has no editor");
    return;
  }
  Connection connection;
  Display* display = connection.display;
  if (display == nullptr) {
    context.sink().skip("editor", "no X display (run under xvfb-run)");
    return;
  }
  XSetErrorHandler(countXError);

  context.sink().begin(first);
  Size before = editorSize(*plugin);
  ParentWindow parent(display, before.given && before.width > 0 ? before.width : 640,
                      before.given && before.height > 0 ? before.height : 480);
  if (plugin->dispatch(effEditOpen, 0, 0, parent.handle()) == 0) {
    context.sink().fail(first, "effEditOpen refused a valid parent window");
    return;
  }
  idle(*plugin, parent, 30);
  Size after = editorSize(*plugin);
  unsigned children = parent.children();
  plugin->dispatch(effEditClose);
  parent.pump();
  Findings findings;
  if (!after.given) findings.add("no editor size after effEditOpen");
  else if (after.width <= 0 || after.height <= 0 || after.width > 8192 || after.height > 8192)
    findings.add("editor size " + std::to_string(after.width) + "x" + std::to_string(after.height));
  if (children == 0) findings.add("no child window appeared in the host's parent window");
  findings.reportTo(context.sink(), first, "opened " + std::to_string(after.width) + "x" + std::to_string(after.height) +
                                               " into a parent window, idled 30 times, closed");
  if (!before.given) context.sink().info("editor.size-before-open", "no size before the editor opens; hosts ask first");
  if (parent.children() > 0) context.sink().info("editor.window-after-close", "the editor left its window in the parent after effEditClose");

  const std::string cycles = "editor.reopen-cycles";
  context.sink().begin(cycles);
  const int rounds = context.options().strict ? 300 : 100;
  int refused = 0;
  for (int i = 0; i < rounds; ++i) {
    if (plugin->dispatch(effEditOpen, 0, 0, parent.handle()) == 0) ++refused;
    idle(*plugin, parent, 3);
    plugin->dispatch(effEditClose);
    parent.pump();
  }
  if (refused > 0)
    context.sink().fail(cycles, "effEditOpen refused " + std::to_string(refused) + " of " + std::to_string(rounds) + " reopenings");
  else
    context.sink().pass(cycles, std::to_string(rounds) + " open, idle, close cycles");

  // Hosts idle the editor and change parameters on their user-interface
  // thread while the audio thread processes.
  const std::string busy = "editor.idle-while-processing";
  context.sink().begin(busy);
  {
    std::atomic<bool> stop{false};
    RunResult heard;
    PluginInstance* raw = plugin.get();
    if (plugin->dispatch(effEditOpen, 0, 0, parent.handle()) != 0) {
      std::thread audio([&] {
        RunSetup setup;
        setup.inputs = raw->effect()->numInputs;
        setup.outputs = raw->effect()->numOutputs;
        setup.frames = 1024;
        setup.blocks = {256};
        while (!stop.load()) {
          RunResult part = runAudio(*raw, setup, noise(0.5));
          if (heard.firstProblem.empty() && !part.problems().empty()) heard = part;
        }
      });
      Random random = context.random(busy);
      for (int i = 0; i < 200; ++i) {
        VstInt32 count = raw->effect()->numParams;
        if (count > 0) raw->setParameter(static_cast<VstInt32>(random.below(static_cast<uint32_t>(count))), random.unit());
        idle(*plugin, parent, 1);
      }
      stop.store(true);
      audio.join();
      plugin->dispatch(effEditClose);
      parent.pump();
    }
    if (!heard.problems().empty())
      context.sink().fail(busy, heard.problems());
    else
      context.sink().pass(busy, "200 idles with parameter changes while another thread processed audio");
  }

  const std::string lingering = "editor.close-plugin-with-editor-open";
  context.sink().begin(lingering);
  {
    auto other = context.started(lingering);
    if (other == nullptr) return;
    ParentWindow second(display, 640, 480);
    other->dispatch(effEditOpen, 0, 0, second.handle());
    idle(*other, second, 5);
    other->close();
    second.pump();
  }
  context.sink().pass(lingering, "effClose with the editor open survived");
  if (gXErrors > 0) context.sink().info("editor.x-errors", std::to_string(gXErrors) + " X errors on the host's connection");
}

#else

void runEditorChecks(CheckContext& context) { context.sink().skip("editor", "built without X11"); }

#endif

}  // namespace vodrin::validate
