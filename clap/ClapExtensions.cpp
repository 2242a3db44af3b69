// SPDX-License-Identifier: ISC
#include "ClapExtensions.h"

#include <cstring>

#include "ClapEditor.h"
#include "ClapInstance.h"

namespace clapadapter {

using namespace clap;

namespace {

// Runs body on the instance; the fallback when there is none or it throws.
template <typename Result, typename Body>
Result guarded(const clap_plugin* plugin, Result fallback, Body body) {
    // The tables below are static and shared by the instances, so plugin_data in the host's
    // pointer is what tells one instance from another.
    ClapInstance* instance = ClapInstance::of(plugin);
    if (instance == nullptr) return fallback;
    try {
        return body(*instance);
    } catch (...) {
        // An exception must not unwind into the host's C frames, so it ends here as the caller's
        // fallback: false, 0, null or CLAP_PROCESS_ERROR.
        return fallback;
    }
}

// The form for calls without a result: with no instance, or after an exception, the host sees a
// call that simply returned.
template <typename Body>
void guardedVoid(const clap_plugin* plugin, Body body) {
    ClapInstance* instance = ClapInstance::of(plugin);
    if (instance == nullptr) return;
    try {
        body(*instance);
    } catch (...) {
    }
}

// clap_plugin.

bool pluginInit(const clap_plugin* p) {
    // With an instance this leads to the lookup of the host's extensions, which the constructor
    // leaves alone.
    return guarded(p, false, [](ClapInstance& i) { return i.init(); });
}

void pluginDestroy(const clap_plugin* p) {
    try {
        // Balances the new in factoryCreate(). Deleting null does nothing, so a table without an
        // instance is harmless; after a real delete the host must not use p again.
        delete ClapInstance::of(p);
    } catch (...) {
    }
}

bool pluginActivate(const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames) {
    // Capturing by reference is sound here, because guarded() runs the lambda before this function
    // and its arguments go away.
    return guarded(p, false,
                   [&](ClapInstance& i) { return i.activate(rate, minFrames, maxFrames); });
}

void pluginDeactivate(const clap_plugin* p) {
    guardedVoid(p, [](ClapInstance& i) { i.deactivate(); });
}

bool pluginStartProcessing(const clap_plugin* p) {
    return guarded(p, false, [](ClapInstance& i) { return i.startProcessing(); });
}

void pluginStopProcessing(const clap_plugin* p) {
    guardedVoid(p, [](ClapInstance& i) { i.stopProcessing(); });
}

void pluginReset(const clap_plugin* p) {
    guardedVoid(p, [](ClapInstance& i) { i.reset(); });
}

int32_t pluginProcess(const clap_plugin* p, const clap_process* block) {
    // The fallback is the error status, not a zero, so the host can tell a failed block from a
    // rendered one.
    return guarded(p, CLAP_PROCESS_ERROR, [&](ClapInstance& i) { return i.process(block); });
}

const void* pluginGetExtension(const clap_plugin* p, const char* id) {
    // The cast gives the fallback the type const void*, from which guarded() deduces its Result; a
    // bare nullptr would make it std::nullptr_t.
    return guarded(p, static_cast<const void*>(nullptr),
                   [&](ClapInstance& i) { return i.extension(id); });
}

// Nothing is asked of the main thread this way (some hosts never call it).
void pluginOnMainThread(const clap_plugin*) {}

// "clap.audio-ports".

uint32_t portsCount(const clap_plugin* p, bool isInput) {
    return guarded(p, 0u, [&](ClapInstance& i) { return i.audioPortCount(isInput); });
}

bool portsGet(const clap_plugin* p, uint32_t index, bool isInput, clap_audio_port_info* info) {
    return guarded(p, false,
                   [&](ClapInstance& i) { return i.audioPortInfo(index, isInput, info); });
}

// Initialised by position, as are the tables below: the entries must stand in the order of the
// members of the CLAP struct.
const clap_plugin_audio_ports AUDIO_PORTS = {portsCount, portsGet};

// "clap.params".

uint32_t paramsCount(const clap_plugin* p) {
    return guarded(p, 0u, [](ClapInstance& i) { return i.parameters().count(); });
}

bool paramsGetInfo(const clap_plugin* p, uint32_t index, clap_param_info* info) {
    return guarded(p, false, [&](ClapInstance& i) {
        // The null test must come before the dereference, which the order of && ensures.
        return info != nullptr && i.parameters().describe(index, *info);
    });
}

bool paramsGetValue(const clap_plugin* p, clap_id id, double* value) {
    return guarded(p, false, [&](ClapInstance& i) { return i.parameterValue(id, value); });
}

bool paramsValueToText(const clap_plugin* p, clap_id id, double value, char* text,
                       uint32_t capacity) {
    return guarded(p, false, [&](ClapInstance& i) {
        ClapParameters& params = i.parameters();
        // The host speaks in CLAP ids while the parameter code works with targets, so the id is
        // translated first. The text goes into the host's own buffer, with its capacity passed
        // along.
        return params.valueToText(params.targetOf(id), value, text, capacity);
    });
}

bool paramsTextToValue(const clap_plugin* p, clap_id id, const char* text, double* value) {
    return guarded(p, false, [&](ClapInstance& i) {
        ClapParameters& params = i.parameters();
        // The parsed number lands in a local first, so the host's value stays untouched when the
        // text is refused.
        double plain = 0.0;
        if (value == nullptr || !params.textToValue(params.targetOf(id), text, plain)) return false;
        *value = plain;
        return true;
    });
}

void paramsFlush(const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) {
    guardedVoid(p, [&](ClapInstance& i) { i.flush(in, out); });
}

// Both text functions start with the plugin and the id but differ after that, so the compiler
// would catch a swap of the two; the order still has to match the struct.
const clap_plugin_params PARAMS = {paramsCount,       paramsGetInfo,     paramsGetValue,
                                   paramsValueToText, paramsTextToValue, paramsFlush};

// "clap.state".

bool stateSave(const clap_plugin* p, const clap_ostream* stream) {
    // The result covers the whole write: an exception while the state is being built also reaches
    // the host as false.
    return guarded(p, false, [&](ClapInstance& i) { return i.saveState(stream); });
}

bool stateLoad(const clap_plugin* p, const clap_istream* stream) {
    return guarded(p, false, [&](ClapInstance& i) { return i.loadState(stream); });
}

const clap_plugin_state STATE = {stateSave, stateLoad};

// "clap.latency".

uint32_t latencyGet(const clap_plugin* p) {
    // Zero is the fallback, which reads as no delay to compensate.
    return guarded(p, 0u, [](ClapInstance& i) { return i.latency(); });
}

const clap_plugin_latency LATENCY = {latencyGet};

// "clap.render": the filter sounds the same in either mode and never needs
// more than a realtime thread gives.

bool renderHasHardRealtimeRequirement(const clap_plugin*) {
    return false;
}

bool renderSet(const clap_plugin*, int32_t mode) {
    // Either known mode is accepted without telling the instance, as nothing changes with it; an
    // unknown mode is refused.
    return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE;
}

const clap_plugin_render RENDER = {renderHasHardRealtimeRequirement, renderSet};

// "clap.gui".

bool guiIsApiSupported(const clap_plugin* p, const char* api, bool isFloating) {
    return guarded(p, false,
                   [&](ClapInstance& i) { return i.editor().isApiSupported(api, isFloating); });
}

bool guiGetPreferredApi(const clap_plugin* p, const char** api, bool* isFloating) {
    // Goes without guarded(), since nothing below can throw, but still wants an instance. Both
    // pointers are tested before either is written, so the host never gets half an answer.
    if (api == nullptr || isFloating == nullptr || ClapInstance::of(p) == nullptr) return false;
    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool guiCreate(const clap_plugin* p, const char* api, bool isFloating) {
    // The editor object exists from the instance's construction on; this call makes its window
    // side ready, and destroy() below takes that back without deleting the object.
    return guarded(p, false, [&](ClapInstance& i) { return i.editor().create(api, isFloating); });
}

void guiDestroy(const clap_plugin* p) {
    guardedVoid(p, [](ClapInstance& i) { i.editor().destroy(); });
}

// The window follows the desktop's scale by itself; the host's is not applied.
bool guiSetScale(const clap_plugin*, double) {
    return false;
}

bool guiGetSize(const clap_plugin* p, uint32_t* width, uint32_t* height) {
    return guarded(p, false, [&](ClapInstance& i) { return i.editor().getSize(width, height); });
}

bool guiCanResize(const clap_plugin*) {
    // The window has one fixed size, so the host should neither offer a resize nor expect hints
    // for one.
    return false;
}

bool guiGetResizeHints(const clap_plugin*, clap_gui_resize_hints*) {
    return false;
}

bool guiAdjustSize(const clap_plugin* p, uint32_t* width, uint32_t* height) {
    // Although resizing is refused above, a host may still ask for the nearest usable size, so the
    // question goes on to the editor.
    return guarded(p, false, [&](ClapInstance& i) { return i.editor().adjustSize(width, height); });
}

bool guiSetSize(const clap_plugin* p, uint32_t width, uint32_t height) {
    // The editor decides whether the size is acceptable; false tells the host that its size was
    // not taken.
    return guarded(p, false, [&](ClapInstance& i) { return i.editor().setSize(width, height); });
}

bool guiSetParent(const clap_plugin* p, const clap_window* window) {
    return guarded(p, false, [&](ClapInstance& i) { return i.editor().setParent(window); });
}

// Only floating windows have these.
bool guiSetTransient(const clap_plugin*, const clap_window*) {
    return false;
}

// An embedded window has no title bar of its own, so the suggestion is dropped.
void guiSuggestTitle(const clap_plugin*, const char*) {}

bool guiShow(const clap_plugin* p) {
    return guarded(p, false, [](ClapInstance& i) { return i.editor().show(); });
}

bool guiHide(const clap_plugin* p) {
    return guarded(p, false, [](ClapInstance& i) { return i.editor().hide(); });
}

// The order matters most here: guiShow and guiHide have the same signature, as do guiGetSize and
// guiAdjustSize, so a swapped pair would compile and go wrong at run time.
const clap_plugin_gui GUI = {
    guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
    guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
    guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide};

// "clap.timer-support" and "clap.posix-fd-support": the editor's idle.

void timerOnTimer(const clap_plugin* p, clap_id timer) {
    // The id is passed on because the host names the timer that fired, and the editor keeps the id
    // of the one it registered.
    guardedVoid(p, [&](ClapInstance& i) { i.editor().onTimer(timer); });
}

const clap_plugin_timer_support TIMER_SUPPORT = {timerOnTimer};

// The event flags are ignored: the editor is told just which descriptor woke it.
void fdOnDescriptor(const clap_plugin* p, int descriptor, uint32_t) {
    guardedVoid(p, [&](ClapInstance& i) { i.editor().onDescriptor(descriptor); });
}

const clap_plugin_posix_fd_support POSIX_FD_SUPPORT = {fdOnDescriptor};

// Compares the text, not the address, since the host may pass its own copy of an ID.
bool is(const char* id, const char* wanted) {
    return std::strcmp(id, wanted) == 0;
}

}  // namespace

void fillPluginTable(clap_plugin& plugin) {
    // These pointers are the same for each instance; what differs is plugin_data, which the
    // constructor sets and ClapInstance::of() reads back.
    plugin.init = pluginInit;
    plugin.destroy = pluginDestroy;
    plugin.activate = pluginActivate;
    plugin.deactivate = pluginDeactivate;
    plugin.start_processing = pluginStartProcessing;
    plugin.stop_processing = pluginStopProcessing;
    plugin.reset = pluginReset;
    plugin.process = pluginProcess;
    plugin.get_extension = pluginGetExtension;
    plugin.on_main_thread = pluginOnMainThread;
}

const void* pluginExtension(const char* id, bool hasEditor) {
    // Must come first, since strcmp() may not be given null.
    if (id == nullptr) return nullptr;
    if (is(id, CLAP_EXT_AUDIO_PORTS)) return &AUDIO_PORTS;
    if (is(id, CLAP_EXT_PARAMS)) return &PARAMS;
    if (is(id, CLAP_EXT_STATE)) return &STATE;
    if (is(id, CLAP_EXT_LATENCY)) return &LATENCY;
    if (is(id, CLAP_EXT_RENDER)) return &RENDER;
    // What follows needs an editor. The timer and descriptor tables are held back along with the
    // GUI, because their callbacks do nothing but drive the editor.
    if (!hasEditor) return nullptr;
    if (is(id, CLAP_EXT_GUI)) return &GUI;
    if (is(id, CLAP_EXT_TIMER_SUPPORT)) return &TIMER_SUPPORT;
    if (is(id, CLAP_EXT_POSIX_FD_SUPPORT)) return &POSIX_FD_SUPPORT;
    // Null is the normal answer for an ID we don't offer, and hosts probe for many.
    return nullptr;
}

}  // namespace clapadapter
