// The VST 2.4 build through the host library: parameters are the plug-in's
// own normalised values, state is its chunk.
#include <algorithm>
#include <memory>
#include <string>

#include "FormatBackends.h"
#include "PluginInstance.h"

namespace vodrin::formats {

namespace {

// Passes the checks' calls to one plug-in that it owns and keeps for its whole life. Unlike the
// LV2 side, a new rate reuses the same plug-in, so no state has to be carried over.
class Vst2Instance : public FormatInstance {
public:
    // plugin_ must not be null, as it is opened at once. Opening comes before preparing, and the
    // default set-up lets a fresh instance process without a call to prepare.
    explicit Vst2Instance(std::unique_ptr<host::PluginInstance> plugin_)
        : plugin(std::move(plugin_)) {
        plugin->open();
        plugin->prepare(44100.0, 1024);
    }

    int inputCount() override { return plugin->numInputs(); }
    int outputCount() override { return plugin->numOutputs(); }
    int parameterCount() override { return plugin->numParams(); }
    int latencySamples() override { return plugin->initialDelay(); }
    bool supportsDouble() override { return plugin->hasFlag(effFlagsCanDoubleReplacing); }

    // Always answers true, so a refusal never shows in this format's result.
    bool prepare(double sampleRate, int maxBlockFrames) override {
        plugin->prepare(sampleRate, maxBlockFrames);
        return true;
    }
    void release() override { plugin->suspend(); }

    // Calls the effect's own entry point directly. The casts are there because the VST 2.4
    // signature takes non-const pointer arrays.
    void process(float* const* in, float* const* out, int frames) override {
        AEffect* effect = plugin->effect();
        effect->processReplacing(effect, const_cast<float**>(in), const_cast<float**>(out), frames);
    }
    // Call this only when supportsDouble answers true, since an effect without that flag need not
    // provide the function.
    void processDouble(double* const* in, double* const* out, int frames) override {
        AEffect* effect = plugin->effect();
        effect->processDoubleReplacing(effect, const_cast<double**>(in), const_cast<double**>(out),
                                       frames);
    }

    void setParameter(int index, double normalised) override {
        plugin->setParameter(index, static_cast<float>(normalised));
    }
    double parameter(int index) override { return plugin->getParameter(index); }
    // Joins value and unit with a space, so "6.0" and "dB" give "6.0 dB"; an empty label leaves a
    // trailing space.
    std::string parameterText(int index) override {
        return plugin->parameterDisplay(index) + " " + plugin->parameterLabel(index);
    }

    std::vector<uint8_t> saveState() override { return plugin->getChunk(false); }
    // The extra byte only keeps the pointer valid and is not counted: an empty state makes a
    // one-byte buffer, but the size passed is 0. Index 0 selects the bank chunk, and a nonzero
    // answer counts as accepted.
    bool restoreState(const std::vector<uint8_t>& state) override {
        // A host hands over at least a valid pointer, also for an empty chunk.
        std::vector<uint8_t> copy(state.size() + 1, 0);
        std::copy(state.begin(), state.end(), copy.begin());
        AEffect* effect = plugin->effect();
        return effect->dispatcher(effect, effSetChunk, 0, static_cast<VstIntPtr>(state.size()),
                                  copy.data(), 0.0f) != 0;
    }

private:
    std::unique_ptr<host::PluginInstance> plugin;
};

class Vst2Backend : public FormatBackend {
public:
    std::string name() const override { return "vst2"; }
    // Each call loads through the host library again and gives the result to a new instance.
    std::unique_ptr<FormatInstance> instantiate() override {
        return std::make_unique<Vst2Instance>(host::PluginInstance::load(VODRIN_VST2_PLUGIN));
    }
};

}  // namespace

std::unique_ptr<FormatBackend> makeVst2Backend() {
    return std::make_unique<Vst2Backend>();
}

}  // namespace vodrin::formats
