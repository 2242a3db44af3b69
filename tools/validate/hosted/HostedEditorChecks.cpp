// SPDX-License-Identifier: ISC
// The plug-in's own window in formats other than VST 2.4: a VST3 view
// attached to an X11 window of ours with a frame that offers the run loop,
// an LV2 X11 UI instantiated from its UI binary into such a window, a CLAP
// gui embedded into one and driven through the host's timer and fd support.
#include <dlfcn.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Checks.h"
#include "ClapHostedPlugin.h"
#include "Lv2HostedPlugin.h"
#include "Lv2UridTable.h"
#include "Vst3HostedPlugin.h"
#include "window/HostWindow.h"

namespace vodrin::validate {

namespace {

// A bound on a binary's UI list (one bundle may hold hundreds of UIs).
constexpr uint32_t kMaxUiDescriptors = 100000;

using namespace vst3;
using window::HostWindow;

// Takes the view through its whole life: create, size, frame, attach, pump, remove, release.
// Problems that still allow the next step are gathered in findings, while a missing view or an
// unsupported platform type ends the check at once.
void checkVst3View(CheckContext& context, host::Vst3HostedPlugin& plugin) {
    const std::string test = "editor.vst3-view";
    context.sink().begin(test);
    IEditController* controller = plugin.instance().controller();
    // createView() hands over a reference, so each path below that has a view must release it.
    IPlugView* view = controller ? controller->createView("editor") : nullptr;
    if (view == nullptr) {
        context.sink().skip(test, "the controller makes no editor view");
        return;
    }
    Findings findings;
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
        view->release();
        context.sink().fail(test, "the view does not embed in an X11 window");
        return;
    }
    ViewRect size{};
    view->getSize(&size);
    const int width = size.right - size.left, height = size.bottom - size.top;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        findings.add("an implausible size " + std::to_string(width) + "x" + std::to_string(height));
    // Each dimension falls back on its own: a view that reports 0x480 is noted as implausible, yet
    // still gets a 640x480 window to attach to.
    HostWindow parent(width > 0 && width <= 16384 ? width : 640,
                      height > 0 && height <= 16384 ? height : 480);
    vst3host::PlugFrame frame;
    // The frame is set before attached(), since a view looks for the host's run loop through it
    // while attaching.
    view->setFrame(&frame);
    int handlerCalls = 0;
    if (view->attached(parent.handle(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
        findings.add("attached() refused our window");
    } else {
        for (int i = 0; i < 10; ++i) {
            handlerCalls += frame.pump(50);
            parent.pump();
        }
        // The window and the registrations are examined before removed(), where a view takes both
        // away again. One timer or one event handler is enough to count as using the run loop.
        if (parent.childCount() == 0) findings.add("nothing appeared in the window");
        if (frame.eventHandlerCount() == 0 && frame.timerCount() == 0)
            findings.add("the view registered nothing with the host's run loop");
        view->removed();
    }
    // The frame is a local object, so a reference kept past this function would dangle. Clearing
    // the frame and releasing the view come first, so that whatever is still counted afterwards is
    // a reference the view never gave back.
    view->setFrame(nullptr);
    view->release();
    if (frame.refs.held() != 0)
        findings.add("the view still holds " + std::to_string(frame.refs.held()) +
                     " references to the frame");
    findings.reportTo(context.sink(), test,
                      std::to_string(width) + "x" + std::to_string(height) +
                          " view attached, driven through IRunLoop (" +
                          std::to_string(handlerCalls) + " calls), removed");
}

// Keeps the URID table that the map and unmap features point into, so it has to outlive the UI
// instance.
struct UiHost {
    host::Lv2UridTable urids;
};

// No plug-in instance is wired to the UI here, so the control changes it sends are dropped, but it
// still gets a real function to call.
void writeNothing(LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

// Picks the first X11 UI, checks that its required features are on offer, then loads its binary
// directly and runs one instance. A UI asking for more than this host gives is skipped; one whose
// binary or instance cannot be had is a failure.
void checkLv2Ui(CheckContext& context, host::Lv2HostedPlugin& plugin) {
    const std::string test = "editor.lv2-ui";
    context.sink().begin(test);
    LilvUIs* uis = lilv_plugin_get_uis(plugin.plugin());
    const LilvUI* chosen = nullptr;
    const LilvNode* x11 = plugin.world().uri(LV2_UI__X11UI);
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        if (chosen == nullptr && lilv_ui_is_a(ui, x11)) chosen = ui;
    }
    if (chosen == nullptr) {
        lilv_uis_free(uis);
        context.sink().skip(test, "the plug-in declares no X11 UI");
        return;
    }
    // The UI's nodes belong to the uis collection, so the URI and both paths are copied into
    // strings here; chosen must not be used once lilv_uis_free() has run.
    const std::string uri = lilv_node_as_uri(lilv_ui_get_uri(chosen));
    char* binaryPath =
        lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(chosen)), nullptr);
    char* bundlePath =
        lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(chosen)), nullptr);
    // lilv_file_uri_parse() returns null for a URI that is not a local file, which becomes an
    // empty string. The originals are lilv's allocations and go back through lilv_free().
    const std::string binary = binaryPath ? binaryPath : "", bundle = bundlePath ? bundlePath : "";
    lilv_free(binaryPath);
    lilv_free(bundlePath);
    // Features the UI cannot do without and this host does not give.
    std::string missing;
    LilvNodes* required =
        lilv_world_find_nodes(plugin.world().world(), lilv_ui_get_uri(chosen),
                              plugin.world().uri(LV2_CORE__requiredFeature), nullptr);
    LILV_FOREACH(nodes, i, required) {
        const std::string feature = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (feature != LV2_UI__parent && feature != LV2_URID__map && feature != LV2_URID__unmap &&
            feature != LV2_UI__idleInterface)
            missing += (missing.empty() ? "" : ", ") + feature;
    }
    lilv_nodes_free(required);
    lilv_uis_free(uis);
    if (!missing.empty()) {
        context.sink().skip(test, quoted(uri) + " requires " + missing + ", not offered here");
        return;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a UI call, and
    // RTLD_LOCAL keeps the binary's symbols from serving libraries loaded later.
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto descriptorOf =
        handle ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(handle, "lv2ui_descriptor"))
               : nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    // The list ends at the first null descriptor. A binary that did not load or lacks the entry
    // point leaves descriptorOf null, so the loop is passed over and the failure below covers
    // those cases too.
    for (uint32_t k = 0; descriptorOf != nullptr && k < kMaxUiDescriptors && descriptor == nullptr;
         ++k) {
        const LV2UI_Descriptor* candidate = descriptorOf(k);
        if (candidate == nullptr) break;
        if (candidate->URI != nullptr && uri == candidate->URI) descriptor = candidate;
    }
    if (descriptor == nullptr || descriptor->instantiate == nullptr) {
        if (handle) dlclose(handle);
        context.sink().fail(test,
                            quoted(uri) + " is declared but " + binary + " does not provide it");
        return;
    }
    HostWindow parent(640, 480);
    UiHost host;
    LV2_Feature parentFeature{LV2_UI__parent, parent.handle()};
    LV2_Feature mapFeature{LV2_URID__map, host.urids.mapFeature()};
    LV2_Feature unmapFeature{LV2_URID__unmap, host.urids.unmapFeature()};
    // LV2 feature arrays end with a null pointer. The features and what they point to are locals
    // of this function, so they stay valid until after cleanup().
    const LV2_Feature* features[] = {&parentFeature, &mapFeature, &unmapFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui =
        descriptor->instantiate(descriptor, host::lv2Uri(plugin.plugin()).c_str(),
                                (bundle + "").c_str(), writeNothing, nullptr, &widget, features);
    if (ui == nullptr) {
        dlclose(handle);
        context.sink().fail(test, quoted(uri) + " is declared but does not instantiate");
        return;
    }
    // The idle interface is optional, and so is extension_data itself. The pointer leads into the
    // UI's library, so after dlclose() it is only tested for null.
    const auto* idle = descriptor->extension_data
                           ? static_cast<const LV2UI_Idle_Interface*>(
                                 descriptor->extension_data(LV2_UI__idleInterface))
                           : nullptr;
    bool closed = false;
    // Twenty rounds of 25 ms give the UI about half a second to appear. A nonzero return from
    // idle() means the UI has closed, and it must not be idled again.
    for (int i = 0; i < 20 && !closed; ++i) {
        if (idle != nullptr) closed = idle->idle(ui) != 0;
        parent.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Children are counted while the UI lives, because cleanup() takes its window away. The
    // library is unloaded last, as cleanup() is code inside it.
    const bool shown = parent.childCount() > 0;
    descriptor->cleanup(ui);
    dlclose(handle);
    if (!shown)
        context.sink().fail(test, quoted(uri) + " instantiated but put no window into ours");
    else
        context.sink().pass(test, quoted(uri) + " instantiated into our window" +
                                      (idle ? ", idled, closed" : " (no idle interface), closed"));
}

// Qtractor's order (ClapPluginInstance::openEditor); what the gui registers
// with the host must be gone once it is destroyed.
void checkClapGui(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "editor.clap-gui";
    context.sink().begin(test);
    if (!plugin.hasEditor()) {
        context.sink().skip(test, "the plug-in has no embedded X11 gui");
        return;
    }
    auto& clap = plugin.instance();
    HostWindow parent(640, 480);
    // An X11 window ID is an integer, so the handle that the other formats take as a pointer is
    // turned back into a number.
    if (!clap.openEditor(reinterpret_cast<unsigned long>(parent.handle()))) {
        context.sink().fail(test, "the gui refused to be created, sized or embedded");
        return;
    }
    Findings findings;
    const uint32_t width = clap.editorWidth(), height = clap.editorHeight();
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        findings.add("an implausible size " + std::to_string(width) + "x" + std::to_string(height));
    for (int i = 0; i < 10; ++i) {
        clap.pumpMainThread(50);
        parent.pump();
    }
    if (parent.childCount() == 0) findings.add("nothing appeared in the window");
    // Only a gui with neither kind of registration is noted here, whereas after closeEditor() a
    // single leftover of either kind is enough.
    if (clap.host().timers.empty() && clap.host().descriptors.empty())
        findings.add("the gui registered neither a timer nor a descriptor with the host");
    const int calls = clap.timerCalls + clap.descriptorCalls;
    clap.closeEditor();
    if (!clap.host().timers.empty() || !clap.host().descriptors.empty())
        findings.add("timers or descriptors stay registered after the gui is destroyed");
    findings.reportTo(context.sink(), test,
                      std::to_string(width) + "x" + std::to_string(height) +
                          " gui embedded, driven through timer and fd support (" +
                          std::to_string(calls) + " calls), destroyed");
}

}  // namespace

// Tests for a display before any plug-in is loaded, then picks the check by the wrapper's dynamic
// type. The raw pointers from the casts borrow from plugin, which stays alive until the chosen
// check returns.
void runHostedEditorChecks(CheckContext& context) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        context.sink().skip("editor", "no X display and no Xvfb to start");
        return;
    }
    auto plugin = context.hosted("editor");
    if (plugin == nullptr) return;
    if (auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*>(plugin.get()))
        checkVst3View(context, *vst3);
    else if (auto* lv2 = dynamic_cast<host::Lv2HostedPlugin*>(plugin.get()))
        checkLv2Ui(context, *lv2);
    else if (auto* clap = dynamic_cast<host::ClapHostedPlugin*>(plugin.get()))
        checkClapGui(context, *clap);
    else
        context.sink().skip("editor", "editors of this format are not hosted");
}

}  // namespace vodrin::validate
