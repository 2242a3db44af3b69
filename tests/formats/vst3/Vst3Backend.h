// SPDX-License-Identifier: ISC
// The VST3 backend of the format-independent checks: a built VST3 bundle
// driven through our VST3 host (tools/host/vst3). Parameters by the effect's
// index (the position in the controller's list; the bypass parameter, listed
// last, is not one of them); a value set goes to the controller at once and to
// the processor with the next block, as hosts do, and is handed on before the
// state is read. State is what the component's stream carries.
#pragma once

#include <memory>
#include <string>

#include "FormatUnderTest.h"
#include "Vst3Instance.h"

namespace vodrin::formats {

class Vst3FormatInstance : public FormatInstance {
public:
    explicit Vst3FormatInstance(std::shared_ptr<vst3host::Vst3Module> module);

    int inputCount() override;
    int outputCount() override;
    int parameterCount() override;
    int latencySamples() override;
    bool supportsDouble() override;
    bool prepare(double sampleRate, int maxBlockFrames) override;
    void release() override;
    void process(float* const* in, float* const* out, int frames) override;
    void processDouble(double* const* in, double* const* out, int frames) override;
    void setParameter(int index, double normalised) override;
    double parameter(int index) override;
    std::string parameterText(int index) override;
    std::vector<uint8_t> saveState() override;
    bool restoreState(const std::vector<uint8_t>& state) override;
    bool setBypass(bool on) override;
    bool plainRange(int index, PlainRange& range) override;
    std::vector<std::string> presetNames() override;
    bool loadPreset(const std::string& name) override;

    vst3host::Vst3Instance& instance() { return vst3; }
    // The ParamID of an effect index (kNoParamId when there is none).
    vst3::ParamID idOf(int index);

private:
    // Parameter changes not yet given to the processor go in a call of 0 frames.
    void flushPending();
    // Processing is set up for one sample size; a first block of the other
    // size sets it up again, as a host switching precision would.
    void ensureSampleSize(int32_t size);

    vst3host::Vst3Instance vst3;
    std::vector<vst3::ParameterInfo> effectParameters;
    // The bypass and program-change parameters, when listed.
    vst3::ParamID bypassId = vst3::kNoParamId;
    vst3::ParamID programId = vst3::kNoParamId;
    // Sets a parameter as a host does: the controller now, the processor next block.
    void setById(vst3::ParamID id, double normalised);
    vst3host::ParameterChanges pending;
    double rate = 44100.0;
    int maxBlock = 1024;
    int32_t sampleSize = vst3::kSample32;
    bool prepared = false;
    long blocks = 0;
};

class Vst3FormatBackend : public FormatBackend {
public:
    // A bundle folder (or the .so inside it); the module is loaded on the
    // first instance and kept while the backend lives.
    explicit Vst3FormatBackend(std::string bundle) : path(std::move(bundle)) {}
    std::string name() const override { return "vst3"; }
    std::unique_ptr<FormatInstance> instantiate() override;

private:
    std::string path;
    std::shared_ptr<vst3host::Vst3Module> module;
};

// The same, in the shape the other backends are made.
std::unique_ptr<FormatBackend> makeVst3Backend(const std::string& bundlePath);

}  // namespace vodrin::formats
