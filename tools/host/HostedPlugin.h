// SPDX-License-Identifier: ISC
// One plug-in of any format, driven the way every subcommand, the validator
// and the tests drive it. Each format's backend (VST 2.4, VST3, LV2,
// CLAP) implements this class; the commands see nothing else.
//
// Parameters are addressed by an index 0..parameterCount()-1 in the order the
// plug-in lists them and set with a normalised value 0..1, whatever the format
// calls them (VST3 parameter IDs, LV2 control ports in plain units: the
// backend converts). State is the bytes the format's host would store: the
// VST 2.4 program chunk, the VST3 component state, LV2 state serialised by
// lilv. Every call answers something sensible after a plug-in misbehaves; no
// exception from a plug-in crosses this interface except HostError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ChannelBuffers.h"

namespace vodrin::host {

class PluginInstance;

enum class PluginFormat { vst2, vst3, lv2, clap };

// "VST 2.4", "VST3", "LV2", "CLAP": for people.
const char* formatTitle(PluginFormat format);
// "vst2", "vst3", "lv2", "clap": for command lines and file names.
const char* formatWord(PluginFormat format);

struct HostedParameterInfo {
    std::string name;
    std::string unit;  // "dB", "Hz", or empty
    std::string id;    // the format's own key: VST3 ParamID, LV2 port symbol, VST 2.4 index
    double defaultValue = 0.0;  // normalised; NaN when the format does not say
    int steps = 0;              // discrete steps (0: continuous)
    bool automatable = true;
    bool readOnly = false;
    bool bypass = false;
    bool programChange = false;  // chooses a factory preset (VST3 program list)
};

class HostedPlugin {
public:
    virtual ~HostedPlugin() = default;

    virtual PluginFormat format() const = 0;
    // The file or bundle it came from, and the format's identity: the VST 2.4
    // unique ID as four characters, the VST3 class ID in hex, the LV2 URI.
    virtual std::string location() const = 0;
    virtual std::string identity() = 0;
    virtual std::string name() = 0;
    virtual std::string vendor() = 0;
    virtual std::string versionText() = 0;

    virtual int inputCount() = 0;
    virtual int outputCount() = 0;
    virtual int latencySamples() = 0;
    virtual int tailSamples() { return 0; }
    virtual bool supportsDouble() = 0;

    // Chosen before prepare(): double-precision processing (false when the
    // plug-in has none) and whether the host runs faster than real time
    // (render) or on an audio thread's schedule (bench, validator).
    virtual bool setDoublePrecision(bool doublePrecision) = 0;
    virtual void setOffline(bool offline) = 0;

    // Rate and largest block, processing switched on; false when refused.
    // May be called again with other settings (released first).
    virtual bool prepare(double sampleRate, int maxBlockFrames) = 0;
    virtual void release() = 0;
    virtual bool isPrepared() const = 0;
    virtual double sampleRate() const = 0;
    virtual int maxBlock() const = 0;

    // One block of at most maxBlock() frames; the buffers hold at least
    // inputCount()/outputCount() channels of that many frames. Throws
    // HostError on buffers that do not fit or a plug-in not prepared.
    virtual void process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) = 0;
    virtual void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                               int frames) = 0;

    virtual int parameterCount() = 0;
    virtual HostedParameterInfo parameterInfo(int index) = 0;
    virtual double parameter(int index) = 0;
    virtual void setParameter(int index, double normalised) = 0;
    // What the plug-in (or, for LV2, the host) shows for the current value,
    // without the unit.
    virtual std::string parameterDisplay(int index) = 0;
    // The format's own text-to-value conversion, where it has one; false when
    // it has none or the text was refused (the caller then searches).
    virtual bool setParameterFromText(int index, const std::string& text) = 0;

    // State: false/empty when the plug-in keeps none or refuses it.
    virtual bool hasState() = 0;
    virtual std::vector<uint8_t> saveState() = 0;
    virtual bool restoreState(const std::vector<uint8_t>& state) = 0;

    // Factory presets (VST 2.4 programs, VST3 program list, LV2 presets).
    virtual std::vector<std::string> presetNames() = 0;
    virtual bool loadPreset(int index) = 0;

    // The plug-in's own window, embedded into an X11 window of the host's
    // (`parent` is its Window id). openEditor() answers false when the
    // plug-in has none or refuses; `width` and `height` are the size it asks
    // for (0 when it does not say before it is shown). idleEditor() runs the
    // editor's events and timers once; closeEditor() takes it down (also
    // done on destruction). The VST 2.4 editor is opened through vst2().
    virtual bool hasEditor() { return false; }
    virtual bool openEditor(void* parent, int& width, int& height) {
        (void)parent;
        width = height = 0;
        return false;
    }
    // The editor's own X11 window inside the parent, when the format names it.
    virtual void* editorWindow() { return nullptr; }
    virtual void idleEditor() {}
    virtual void closeEditor() {}

    // The VST 2.4 instance behind this plug-in, for what only that format has
    // (its opcodes in info, its editor window); null for other formats.
    virtual PluginInstance* vst2() { return nullptr; }
};

}  // namespace vodrin::host
