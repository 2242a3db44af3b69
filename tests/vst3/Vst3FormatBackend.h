// The VST3 build driven through our VST3 host, as the format-independent
// checks see a format: parameters by the effect's index (the position in the
// controller's list; the bypass parameter, listed last, is not one of them),
// state as the component's stream carries it.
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

    vst3host::Vst3Instance& instance() { return vst3; }
    // The ParamID of an effect index (kNoParamId when there is none).
    vst3::ParamID idOf(int index);

private:
    // Processing is set up for one sample size; a first block of the other
    // size sets it up again, as a host switching precision would.
    void ensureSampleSize(int32_t size);

    vst3host::Vst3Instance vst3;
    std::vector<vst3::ParameterInfo> effectParameters;
    vst3host::ParameterChanges pending;
    double rate = 44100.0;
    int maxBlock = 1024;
    int32_t sampleSize = vst3::kSample32;
    bool prepared = false;
    long blocks = 0;
};

class Vst3FormatBackend : public FormatBackend {
public:
    // A bundle folder (or the .so inside it).
    explicit Vst3FormatBackend(std::string bundle) : path(std::move(bundle)) {}
    std::string name() const override { return "vst3"; }
    std::unique_ptr<FormatInstance> instantiate() override;

private:
    std::string path;
    std::shared_ptr<vst3host::Vst3Module> module;
};

}  // namespace vodrin::formats
