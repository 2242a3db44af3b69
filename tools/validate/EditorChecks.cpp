// SPDX-License-Identifier: ISC
// The editor as Linux hosts drive it: size, open into an X11 parent window of
// ours, idle while pumping events, close, reopen many times, idle while
// another thread processes, and close the plug-in with its editor still open.
#include <atomic>
#include <thread>

#include "AudioRun.h"
#include "Checks.h"
#include "window/HostWindow.h"

namespace vodrin::validate {

using window::HostWindow;

namespace {

// Width and height count only when given is true. The zeros they start with are never used to size
// a window, as runEditorChecks then falls back to 640x480.
struct Size {
    int width = 0;
    int height = 0;
    bool given = false;
};

// The plug-in answers by pointing rect at a rectangle of its own, so a non-zero answer alone is
// not enough: the pointer must be set too before it is read. Left 10 and right 410 give a width of
// 400. Negative or huge sizes pass through unchanged, for the caller to judge.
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

void idle(PluginInstance& plugin, HostWindow& parent, int times) {
    for (int i = 0; i < times; ++i) {
        plugin.dispatch(effEditIdle);
        parent.pump();
    }
}

// The parent stays open for the later checks. The size in before was read ahead of effEditOpen and
// leads to an info line at most, while the size read during the opening can fail the test.
void checkOpenIdleClose(CheckContext& context, PluginInstance& plugin, HostWindow& parent,
                        const Size& before) {
    const std::string test = "editor.open-idle-close";
    context.sink().begin(test);
    // A refused opening returns without effEditClose, since there is no open editor to close.
    if (plugin.dispatch(effEditOpen, 0, 0, parent.handle()) == 0) {
        context.sink().fail(test, "effEditOpen refused a valid parent window");
        return;
    }
    idle(plugin, parent, 30);
    // Size and child count must be taken while the editor is open. They are judged only after
    // effEditClose, so a bad size never leaves the editor open for the next check.
    Size after = editorSize(plugin);
    const int children = parent.childCount();
    plugin.dispatch(effEditClose);
    parent.pump();
    Findings findings;
    // Each side must lie in 1..8192: 0x300 and 9000x600 are both reported, 8192x8192 is accepted.
    if (!after.given)
        findings.add("no editor size after effEditOpen");
    else if (after.width <= 0 || after.height <= 0 || after.width > 8192 || after.height > 8192)
        findings.add("editor size " + std::to_string(after.width) + "x" +
                     std::to_string(after.height));
    if (children <= 0) findings.add("no child window appeared in the host's parent window");
    findings.reportTo(context.sink(), test,
                      "opened " + std::to_string(after.width) + "x" + std::to_string(after.height) +
                          " into a parent window, idled 30 times, closed");
    if (!before.given)
        context.sink().info("editor.size-before-open",
                            "no size before the editor opens; hosts ask first");
    // Counted after the close and a pump. A window left behind is only noted and does not change
    // the result already reported.
    if (parent.childCount() > 0)
        context.sink().info("editor.window-after-close",
                            "the editor left its window in the parent after effEditClose");
}

// One instance and one parent serve all rounds, so whatever an opening leaves behind is still
// there for the next one.
void checkReopening(CheckContext& context, PluginInstance& plugin, HostWindow& parent) {
    const std::string test = "editor.reopen-cycles";
    context.sink().begin(test);
    const int rounds = context.options().strict ? 300 : 100;
    int refused = 0;
    for (int i = 0; i < rounds; ++i) {
        // A refusal does not end the loop: idle and close follow all the same, and a single
        // refusal in 100 rounds is enough to fail the test.
        if (plugin.dispatch(effEditOpen, 0, 0, parent.handle()) == 0) ++refused;
        idle(plugin, parent, 3);
        plugin.dispatch(effEditClose);
        parent.pump();
    }
    if (refused > 0)
        context.sink().fail(test, "effEditOpen refused " + std::to_string(refused) + " of " +
                                      std::to_string(rounds) + " reopenings");
    else
        context.sink().pass(test, std::to_string(rounds) + " open, idle, close cycles");
}

// Hosts idle the editor and change parameters on their user-interface
// thread while the audio thread processes.
void checkIdleWhileProcessing(CheckContext& context, PluginInstance& plugin, HostWindow& parent) {
    const std::string test = "editor.idle-while-processing";
    context.sink().begin(test);
    if (plugin.dispatch(effEditOpen, 0, 0, parent.handle()) == 0) {
        context.sink().fail(test, "effEditOpen refused a valid parent window");
        return;
    }
    // The audio thread captures both by reference. stop is atomic because both threads use it at
    // once; heard is a plain object and may be read here only after the join.
    std::atomic<bool> stop{false};
    RunResult heard;
    std::thread audio([&] {
        RunSetup setup;
        setup.inputs = plugin.effect()->numInputs;
        setup.outputs = plugin.effect()->numOutputs;
        setup.frames = 1024;
        setup.blocks = {256};
        // stop is looked at between runs, so the thread finishes its current 1024 frames before it
        // leaves.
        while (!stop.load()) {
            // Once heard holds a firstProblem, later runs no longer replace it, and the report
            // shows the earliest trouble.
            RunResult part = runAudio(plugin, setup, noise(0.5));
            if (heard.firstProblem.empty() && !part.problems().empty()) heard = part;
        }
    });
    Random random = context.random(test);
    for (int i = 0; i < 200; ++i) {
        // With no parameters there is no index to draw, so the loop then only idles.
        VstInt32 count = plugin.effect()->numParams;
        if (count > 0)
            plugin.setParameter(static_cast<VstInt32>(random.below(static_cast<uint32_t>(count))),
                                random.unit());
        idle(plugin, parent, 1);
    }
    // The join has to come before effEditClose and before heard is read: it ends the overlap with
    // processing, and a std::thread destroyed while joinable would terminate the child.
    stop.store(true);
    audio.join();
    plugin.dispatch(effEditClose);
    parent.pump();
    if (!heard.problems().empty())
        context.sink().fail(test, heard.problems());
    else
        context.sink().pass(
            test, "200 idles with parameter changes while another thread processed audio");
}

// Uses an instance of its own, because effClose ends it. The window and its scope are declared
// after the instance and so are destroyed before it.
void checkCloseWithEditorOpen(CheckContext& context) {
    const std::string test = "editor.close-plugin-with-editor-open";
    context.sink().begin(test);
    auto other = context.started(test);
    if (other == nullptr) return;
    HostWindow window(640, 480);
    const host::WindowScope follows(other->host(), HostWindow::resizeFromPlugin, &window);
    other->dispatch(effEditOpen, 0, 0, window.handle());
    idle(*other, window, 5);
    // No effEditClose goes out first, which is the point of the test. The pass below is reached
    // only if this call and the pump return.
    other->close();
    window.pump();
    context.sink().pass(test, "effClose with the editor open survived");
}

}  // namespace

void runEditorChecks(CheckContext& context) {
    auto plugin = context.started("editor.open-idle-close");
    if (plugin == nullptr) return;
    if (!plugin->hasEditor()) {
        context.sink().skip("editor", "the plug-in has no editor");
        return;
    }
    // Asked before the parent exists, because the parent is created in this size.
    Size before = editorSize(*plugin);
    HostWindow parent(before.given ? before.width : 640, before.given ? before.height : 480);
    if (!parent.available()) {
        context.sink().skip("editor", "no X display (run under xvfb-run)");
        return;
    }
    // Declared after parent, so it is gone before the window it points to. It lives through all
    // the checks that open an editor there.
    const host::WindowScope follows(plugin->host(), HostWindow::resizeFromPlugin, &parent);
    checkOpenIdleClose(context, *plugin, parent, before);
    checkReopening(context, *plugin, parent);
    checkIdleWhileProcessing(context, *plugin, parent);
    checkCloseWithEditorOpen(context);
    // The count is static rather than tied to one window, so it is read last, after the second
    // window has been used as well.
    if (HostWindow::errorCount() > 0)
        context.sink().info("editor.x-errors", std::to_string(HostWindow::errorCount()) +
                                                   " X errors on the host's connection");
}

}  // namespace vodrin::validate
