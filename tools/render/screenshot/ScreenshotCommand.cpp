// SPDX-License-Identifier: ISC
// vodrin-render screenshot: opens the plug-in's editor the way a Linux host
// does, idles it until it has drawn (two grabs in a row agree) and writes
// what its window shows as a PNG, SVG or PDF picture.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "FileIdentity.h"
#include "HostError.h"
#include "PluginInstance.h"
#include "PluginSetup.h"
#include "ReplacedFile.h"
#include "ScreenshotOptions.h"
#include "Status.h"
#include "X11Capture.h"
#include "window/FontCaches.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

constexpr int kIdleIntervalMs = 20;  // 50 idle calls a second, as hosts do
// The editor counts as drawn when two grabs this far apart show the same.
constexpr int kGrabIntervalMs = 160;
constexpr int kMaxEditorSide = 8192;

std::string screenshotUsage() {
    return "Usage: vodrin-render screenshot PLUGIN -o FILE [OPTIONS]\n"
           "Opens the plug-in's editor in a window of ours and writes what it shows,\n"
           "as the -o name's extension says: .png, .svg or .pdf (the grab as one image,\n"
           "a point per pixel). Without DISPLAY a private Xvfb is started for the time\n"
           "it takes.\n"
           "\n" +
           formatOptions(screenshotOptionTable());
}

struct EditorSize {
    int width = 0;
    int height = 0;
    bool given = false;
};

EditorSize editorSize(PluginInstance& plugin) {
    ERect* rect = nullptr;
    EditorSize size;
    if (plugin.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return size;
    size.width = rect->right - rect->left;
    size.height = rect->bottom - rect->top;
    size.given = true;
    return size;
}

bool plausible(const EditorSize& size) {
    return size.given && size.width > 0 && size.height > 0 && size.width <= kMaxEditorSide &&
           size.height <= kMaxEditorSide;
}

std::string sizeText(const EditorSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool singleColour(const Pixels& pixels) {
    for (uint32_t pixel : pixels.argb)
        if (pixel != pixels.argb.front()) return false;
    return true;
}

void sleepMs(int ms) {
    timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Idles the editor until two grabs in a row show the same picture, one that
// is not a single colour (an editor that has not drawn yet), or until `limitMs`.
// Answers the last grab; `settled` tells which way it ended.
Pixels idleUntilDrawn(PluginInstance& plugin, HostWindow& window, int limitMs, bool& settled) {
    Pixels previous;
    bool havePrevious = false;
    settled = false;
    // The limit is wall-clock time; the grabs come every so many idle calls, so
    // that an editor always has the same number of idles to draw between two.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kIdlesBetweenGrabs = kGrabIntervalMs / kIdleIntervalMs;
    for (int idles = 1;; ++idles) {
        plugin.dispatch(effEditIdle);
        window.pump();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const bool timeUp = elapsed >= std::chrono::milliseconds(limitMs);
        if (timeUp || idles % kIdlesBetweenGrabs == 0) {
            Pixels pixels = window.capture();
            if (havePrevious && pixels.argb == previous.argb && !singleColour(pixels)) {
                settled = true;
                return pixels;
            }
            if (timeUp) return pixels;
            previous = std::move(pixels);
            havePrevious = true;
        }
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

Pixels grabEditor(PluginInstance& plugin, const ScreenshotOptions& options) {
    if (!plugin.hasFlag(effFlagsHasEditor)) throw HostError("the plug-in has no editor");
    EditorSize size = editorSize(plugin);
    // Some editors know their size only once open: start from a common one.
    HostWindow window(
        plausible(size) ? size.width : 640, plausible(size) ? size.height : 480,
        WindowPlace{"", plugin.effectName().empty() ? "vodrin-render" : plugin.effectName()});
    if (!window.available())
        throw std::runtime_error("no X server: cannot open the display in $DISPLAY");
    const host::WindowScope follows(plugin.host(), HostWindow::resizeFromPlugin, &window);
    if (plugin.dispatch(effEditOpen, 0, 0, window.handle()) == 0)
        throw HostError("the plug-in refused to open its editor (effEditOpen answered 0)");
    Pixels pixels;
    {
        OpenEditor editor(plugin);
        const EditorSize opened = editorSize(plugin);
        if (!plausible(opened))
            throw HostError(opened.given
                                ? "the editor reports an implausible size of " + sizeText(opened)
                                : "the editor reports no size (effEditGetRect answered 0)");
        if (!size.given || opened.width != size.width || opened.height != size.height)
            window.resize(opened.width, opened.height);
        if (options.pointerGiven) {
            // Let the editor map its window first, so that it hears the pointer come.
            for (int idle = 0; idle < 2; ++idle) {
                plugin.dispatch(effEditIdle);
                window.pump();
                sleepMs(kIdleIntervalMs);
            }
            window.movePointer(options.pointerX, options.pointerY);
        }
        bool settled = false;
        pixels = idleUntilDrawn(plugin, window, options.idleMs, settled);
        if (!settled)
            std::fprintf(stderr,
                         "vodrin-render: warning: the editor was still %s after %d ms (--idle-ms); "
                         "the picture may "
                         "be half drawn\n",
                         singleColour(pixels) ? "showing a single colour" : "changing",
                         options.idleMs);
    }
    window.pump();
    if (window.errorCount() > 0)
        std::fprintf(stderr, "vodrin-render: note: %d X errors while the editor was open\n",
                     window.errorCount());
    return pixels;
}

}  // namespace

int screenshotCommand(int argc, char** argv) {
    // Editors draw text: their fonts' caches go when the command ends.
    const window::FontCacheRelease releaseAtExit;
    const ScreenshotOptions options = parseScreenshotOptions(argc, argv);
    if (options.help) {
        std::fputs(screenshotUsage().c_str(), stdout);
        return kExitOk;
    }
    const std::string path = resolvePluginPath(options.plugin.plugin);
    std::vector<FileUse> reads = {{"the plug-in", path}};
    if (!options.plugin.chunkIn.empty()) reads.push_back({"--chunk", options.plugin.chunkIn});
    checkFileUses(reads,
                  {{"the picture", options.output}, {"--save-chunk", options.plugin.chunkOut}});
    const PictureKind kind = pictureKindOf(options.output);
    ReplacedFile picture(options.output);
    const std::unique_ptr<ReplacedFile> chunkFile = chunkOutput(options.plugin);

    std::unique_ptr<PrivateXServer> server;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') server = std::make_unique<PrivateXServer>();

    Pixels pixels;
    {
        auto plugin = openConfiguredPlugin(path, options.plugin);
        // Editors may show rate-dependent texts; give them a running instance.
        plugin->prepare(44100.0, 512);
        for (const std::string& line : settingLines(*plugin)) detail(options.verbosity, line);
        pixels = grabEditor(*plugin, options);
        plugin->suspend();
        saveChunk(*plugin, chunkFile.get());
        plugin->close();
    }
    writeCapture(pixels, kind, picture.temporaryPath(), options.output);
    picture.commit();
    const std::string where = server ? " (on a private Xvfb " + server->displayName() + ")" : "";
    status(options.verbosity, printed("screenshot: %dx%d editor%s -> %s", pixels.width,
                                      pixels.height, where.c_str(), options.output.c_str()));
    return kExitOk;
}

}  // namespace vodrin::render
