// vodrin-render screenshot: opens the plug-in's editor the way a Linux host
// does, lets it draw for a while and writes what its window shows as a PNG.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "FontCaches.h"
#include "HostError.h"
#include "PlotOptions.h"
#include "PluginInstance.h"
#include "PluginSetup.h"
#include "X11Capture.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

constexpr int kIdleIntervalMs = 20;  // 50 idle calls a second, as hosts do
constexpr int kMaxEditorSide = 8192;

const char kScreenshotUsage[] =
    "Usage: vodrin-render screenshot PLUGIN.so -o FILE.png [OPTIONS]\n"
    "Opens the plug-in's editor in a window of ours and writes what it shows.\n"
    "Without DISPLAY a private Xvfb is started for the time it takes.\n"
    "\n"
    "  -o, --output FILE.png   the picture (required)\n"
    "      --param NAME=VALUE  set a parameter first, normalised 0..1 (repeatable)\n"
    "      --idle-ms N         how long the editor may draw before the grab\n"
    "                          (default 500)\n"
    "      --pointer X,Y       rest the pointer on this point of the editor\n"
    "                          (to show what it shows on hover)\n";

// "given" tells an editor that answered with a zero size from one that gave no answer; the two get
// different error messages.
struct EditorSize {
  int width = 0;
  int height = 0;
  bool given = false;
};

// The plug-in hands back a pointer to its own rectangle, so the sides are worked out and copied at
// once. Edges 10 and 650 give a width of 640.
EditorSize editorSize(PluginInstance& plugin) {
  ERect* rect = nullptr;
  EditorSize size;
  if (plugin.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return size;
  size.width = rect->right - rect->left;
  size.height = rect->bottom - rect->top;
  size.given = true;
  return size;
}

// Both sides must be from 1 to 8192. Before the editor opens, a failure here only selects the
// fallback size; afterwards it ends the command.
bool plausible(const EditorSize& size) {
  return size.given && size.width > 0 && size.height > 0 && size.width <= kMaxEditorSide &&
         size.height <= kMaxEditorSide;
}

std::string sizeText(const EditorSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void sleepMs(int ms) {
  // Split because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
  timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

// Idles first and tests the time afterwards, so 0 ms still gives the editor one idle call. For 50
// ms it idles at 0, 20, 40 and 60, which makes four calls and three sleeps. Only the sleeps are
// counted, so a slow editor makes the real time longer.
void idleFor(PluginInstance& plugin, HostWindow& window, int ms) {
  for (int waited = 0;; waited += kIdleIntervalMs) {
    plugin.dispatch(effEditIdle);
    window.pump();
    if (waited >= ms) break;
    sleepMs(kIdleIntervalMs);
  }
}

// Closes the editor on every way out, before our window goes away.
class OpenEditor {
 public:
  explicit OpenEditor(PluginInstance& plugin) : plugin_(plugin) {}
  ~OpenEditor() { plugin_.dispatch(effEditClose); }
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

 private:
  PluginInstance& plugin_;
};

// Opens the editor in a window of ours, settles its size, lets it draw and captures the window.
// The size is asked for twice, before and after opening, and only the second answer has to be
// plausible.
Pixels grabEditor(PluginInstance& plugin, const ScreenshotOptions& options) {
  if (!plugin.hasFlag(effFlagsHasEditor)) throw HostError("the plug-in has no editor");
  EditorSize size = editorSize(plugin);
  // Some editors know their size only once open: start from a common one.
  HostWindow window(plausible(size) ? size.width : 640, plausible(size) ? size.height : 480,
                    WindowPlace{"", plugin.effectName().empty() ? "vodrin-render" : plugin.effectName()});
  if (!window.available()) throw std::runtime_error("no X server: cannot open the display in $DISPLAY");
  // Set up before effEditOpen, so it is already in effect while the editor opens.
  const host::WindowScope follows(plugin.host(), HostWindow::resizeFromPlugin, &window);
  if (plugin.dispatch(effEditOpen, 0, 0, window.handle()) == 0)
    throw HostError("the plug-in refused to open its editor (effEditOpen answered 0)");
  Pixels pixels;
  {
    // Created only after effEditOpen succeeded, so a refused open is not followed by effEditClose.
    // The inner block ends the editor while the window still exists, also when a size check
    // throws.
    OpenEditor editor(plugin);
    const EditorSize opened = editorSize(plugin);
    if (!plausible(opened))
      throw HostError(opened.given ? "the editor reports an implausible size of " + sizeText(opened)
                                   : "the editor reports no size (effEditGetRect answered 0)");
    // A first answer of 0x0 starts the window at 640x480; if the open editor then says 800x600,
    // the window is resized to that.
    if (!size.given || opened.width != size.width || opened.height != size.height)
      window.resize(opened.width, opened.height);
    if (options.pointerGiven) {
      // Let the editor map its window first, so that it hears the pointer come.
      idleFor(plugin, window, kIdleIntervalMs);
      window.movePointer(options.pointerX, options.pointerY);
    }
    idleFor(plugin, window, options.idleMs);
    // The capture has to happen inside this block, while the editor is still open.
    pixels = window.capture();
  }
  // The editor is closed by now; pumping once more before the count is read lets late errors be
  // included.
  window.pump();
  if (window.errorCount() > 0)
    std::fprintf(stderr, "vodrin-render: note: %d X errors while the editor was open\n", window.errorCount());
  return pixels;
}

}  // namespace

int screenshotCommand(int argc, char** argv) {
  // Editors draw text: their fonts' caches go when the command ends.
  const FontCacheRelease releaseAtExit;
  const ScreenshotOptions options = parseScreenshotOptions(argc, argv);
  if (options.help) {
    std::fputs(kScreenshotUsage, stdout);
    return kExitOk;
  }
  // Only the plug-in and the parameters are carried over. The chunk paths stay empty, so no chunk
  // is restored.
  Options pluginOptions;
  pluginOptions.plugin = options.plugin;
  pluginOptions.parameters = options.parameters;
  const std::string path = resolvePluginPath(pluginOptions, false);

  // Declared outside the plug-in's block, so a private server outlives the plug-in and its window.
  // An empty DISPLAY counts as unset.
  std::unique_ptr<PrivateXServer> server;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') server = std::make_unique<PrivateXServer>();

  // Kept outside the block so that the plug-in is closed before the PNG is written.
  Pixels pixels;
  {
    auto plugin = openConfiguredPlugin(path, pluginOptions);
    // Editors may show rate-dependent texts; give them a running instance.
    plugin->prepare(44100.0, 512);
    pixels = grabEditor(*plugin, options);
    plugin->close();
  }
  writePng(pixels, options.output);
  const std::string where = server ? " (on a private Xvfb " + server->displayName() + ")" : "";
  std::printf("screenshot: %dx%d editor%s -> %s\n", pixels.width, pixels.height, where.c_str(),
              options.output.c_str());
  return kExitOk;
}

}  // namespace vodrin::render
