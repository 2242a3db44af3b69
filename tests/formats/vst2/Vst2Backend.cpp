// SPDX-License-Identifier: ISC
// FormatInstance over vodrin::host::PluginInstance. Parameters are the VST
// parameters (normalised already), state is the bank chunk, and processing
// calls the record's replacing entries with the caller's pointers as they are.
#include "Vst2Backend.h"

#include "PluginInstance.h"
#include "PluginLibrary.h"

namespace vodrin::formats {

namespace {

// Puts the test interface in front of one hosted VST 2.4 plugin, mostly by forwarding calls to the
// host library. The backend opens the module and gives each instance a shared reference to it; an
// instance opens its plugin when built and closes it when destroyed. A caller prepares with a rate
// and a block size, processes blocks, then releases, which suspends the plugin. What the format
// cannot offer is answered with false or an empty list.
class Vst2Instance : public FormatInstance {
public:
    explicit Vst2Instance(std::shared_ptr<host::PluginLibrary> library)
        : plugin(std::make_unique<host::PluginInstance>(std::move(library))) {
        plugin->open();
    }
    // Closing happens in the destructor body, while the member plugin still exists; the unique_ptr
    // destroys it afterwards.
    ~Vst2Instance() override { plugin->close(); }

    int inputCount() override { return plugin->numInputs(); }
    int outputCount() override { return plugin->numOutputs(); }
    int parameterCount() override { return plugin->numParams(); }
    int latencySamples() override { return plugin->initialDelay(); }
    bool supportsDouble() override { return plugin->hasFlag(effFlagsCanDoubleReplacing); }

    bool prepare(double sampleRate, int maxBlockFrames) override {
        // Written as a negated comparison so that a NaN rate is refused along with zero and
        // negative ones.
        if (!(sampleRate > 0.0) || maxBlockFrames <= 0) return false;
        plugin->prepare(sampleRate, maxBlockFrames);
        return true;
    }
    void release() override { plugin->suspend(); }

    void process(float* const* in, float* const* out, int frames) override {
        AEffect* effect = plugin->effect();
        // The casts drop const from the pointer arrays alone, as the VST 2.4 entry is declared
        // with float**; no samples are copied.
        effect->processReplacing(effect, const_cast<float**>(in), const_cast<float**>(out), frames);
    }
    void processDouble(double* const* in, double* const* out, int frames) override {
        AEffect* effect = plugin->effect();
        // Without a double entry the output buffers stay as the caller left them, so
        // supportsDouble has to be asked first.
        if (effect->processDoubleReplacing == nullptr) return;
        effect->processDoubleReplacing(effect, const_cast<double**>(in), const_cast<double**>(out),
                                       frames);
    }

    void setParameter(int index, double normalised) override {
        // VST 2.4 passes parameters as float: 0.1 goes out as about 0.1000000015, so values read
        // back need a float-sized tolerance.
        plugin->setParameter(index, static_cast<float>(normalised));
    }
    double parameter(int index) override { return plugin->getParameter(index); }
    std::string parameterText(int index) override { return plugin->parameterDisplay(index); }

    // The false here and in restoreState must stay the same, or a saved chunk would be restored as
    // the other kind.
    std::vector<uint8_t> saveState() override { return plugin->getChunk(false); }
    bool restoreState(const std::vector<uint8_t>& state) override {
        return plugin->setChunk(state, false);
    }

    bool setBypass(bool on) override {
        // Just a definite 1 counts. The canDo answers 0 (don't know) and -1 (no) both return false
        // with nothing dispatched.
        if (plugin->canDo("bypass") != 1) return false;
        plugin->dispatch(effSetBypass, 0, on ? 1 : 0);
        return true;
    }
    // The range is left untouched, so a caller must look at the answer before reading it.
    bool plainRange(int, PlainRange&) override { return false; }
    // VST 2.4 keeps its one program, "Default".
    std::vector<std::string> presetNames() override { return {}; }
    bool loadPreset(const std::string&) override { return false; }

private:
    std::unique_ptr<host::PluginInstance> plugin;
};

class Vst2Backend : public FormatBackend {
public:
    explicit Vst2Backend(const std::string& path) : library(host::PluginLibrary::open(path)) {}
    std::string name() const override { return "vst2"; }
    std::unique_ptr<FormatInstance> instantiate() override {
        return std::make_unique<Vst2Instance>(library);
    }

private:
    std::shared_ptr<host::PluginLibrary> library;
};

}  // namespace

std::unique_ptr<FormatBackend> makeVst2Backend(const std::string& modulePath) {
    return std::make_unique<Vst2Backend>(modulePath);
}

}  // namespace vodrin::formats
