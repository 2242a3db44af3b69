// SPDX-License-Identifier: ISC
// One plug-in build driven through one format's host, the way the
// format-independent checks see it. Each format (VST 2.4 through our host
// library, LV2 through lilv, VST3 through our VST3 host) supplies a backend;
// the same checks then run on every build, and the cross-format tests compare
// the audio and state of two backends sample for sample and byte for byte.
//
// Parameters are addressed by the effect's own index and normalised 0..1
// value, whatever the format calls them (LV2 ports carry host units; the
// backend converts). State is the effect's "Pmtr" chunk as the format carries it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vodrin::formats {

class FormatInstance {
public:
    virtual ~FormatInstance() = default;

    virtual int inputCount() = 0;
    virtual int outputCount() = 0;
    virtual int parameterCount() = 0;
    virtual int latencySamples() = 0;
    virtual bool supportsDouble() = 0;

    // Rate and largest block, then the processing state switched on.
    // Answers false when the build refuses the set-up.
    virtual bool prepare(double sampleRate, int maxBlockFrames) = 0;
    virtual void release() = 0;

    // One block; in and out hold inputCount()/outputCount() channel pointers
    // (out may alias in). frames may be 0 or, where the format allows it,
    // larger than the prepared block.
    virtual void process(float* const* in, float* const* out, int frames) = 0;
    virtual void processDouble(double* const* in, double* const* out, int frames) = 0;

    virtual void setParameter(int index, double normalised) = 0;
    virtual double parameter(int index) = 0;
    // The display text the format's host shows for the parameter's value.
    virtual std::string parameterText(int index) = 0;

    virtual std::vector<uint8_t> saveState() = 0;
    // Answers whether the build accepted the state.
    virtual bool restoreState(const std::vector<uint8_t>& state) = 0;

    // The format's bypass, switched as its host switches it (VST 2.4 soft
    // bypass, the VST3 bypass parameter, the LV2 lv2:enabled port); false
    // when the build offers none.
    virtual bool setBypass(bool on) = 0;

    // A parameter's plain range and unit as the format's host reads them;
    // false where the format has no plain values (VST 2.4).
    struct PlainRange {
        double minimum = 0.0;
        double maximum = 0.0;
        double defaultValue = 0.0;
        std::string unit;
    };
    virtual bool plainRange(int index, PlainRange& range) = 0;

    // The factory presets a host of the format lists (in the format's order),
    // and loading one by its name (false when there is no such preset).
    virtual std::vector<std::string> presetNames() = 0;
    virtual bool loadPreset(const std::string& name) = 0;
};

// Makes fresh instances of one build through one format.
class FormatBackend {
public:
    virtual ~FormatBackend() = default;
    virtual std::string name() const = 0;  // "vst2", "lv2", "vst3"
    virtual std::unique_ptr<FormatInstance> instantiate() = 0;
};

}  // namespace vodrin::formats
