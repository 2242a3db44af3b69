// SPDX-License-Identifier: ISC
// The VST3 backend of HostedPlugin: a Vst3Instance of the module's first audio
// class. Parameter values go to the controller at once and to the processor
// with the next block, as a host's automation does; state is the component
// state (handed to the controller too on restore). Factory presets are the
// steps of the controller's program-change parameter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "Vst3Instance.h"

namespace vodrin::host {

class Vst3HostedPlugin final : public HostedPlugin {
public:
    // The bundle folder (or its .so). Throws HostError.
    explicit Vst3HostedPlugin(const std::string& path);
    ~Vst3HostedPlugin() override;

    PluginFormat format() const override { return PluginFormat::vst3; }
    std::string location() const override { return path_; }
    std::string identity() override;
    std::string name() override { return vst3_->description().name; }
    std::string vendor() override { return vst3_->description().vendor; }
    std::string versionText() override { return vst3_->description().version; }

    int inputCount() override { return vst3_->inputChannels(); }
    int outputCount() override { return vst3_->outputChannels(); }
    int latencySamples() override;
    int tailSamples() override;
    bool supportsDouble() override;

    bool setDoublePrecision(bool doublePrecision) override;
    void setOffline(bool offline) override { offline_ = offline; }
    bool prepare(double sampleRate, int maxBlockFrames) override;
    void release() override;
    bool isPrepared() const override { return prepared_; }
    double sampleRate() const override { return rate_; }
    int maxBlock() const override { return maxBlock_; }

    void process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) override;
    void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                       int frames) override;

    int parameterCount() override { return static_cast<int>(parameters_.size()); }
    HostedParameterInfo parameterInfo(int index) override;
    double parameter(int index) override;
    void setParameter(int index, double normalised) override;
    std::string parameterDisplay(int index) override;
    bool setParameterFromText(int index, const std::string& text) override;

    bool hasState() override { return true; }
    std::vector<uint8_t> saveState() override;
    bool restoreState(const std::vector<uint8_t>& state) override;

    std::vector<std::string> presetNames() override;
    bool loadPreset(int index) override;

    bool hasEditor() override;
    bool openEditor(void* parent, int& width, int& height) override;
    void idleEditor() override;
    void closeEditor() override;

    // The instance, for the validator's VST3 checks.
    vodrin::vst3host::Vst3Instance& instance() { return *vst3_; }
    const std::vector<vst3::ParameterInfo>& rawParameters() const { return parameters_; }

private:
    vst3::ParamID idOf(int index) const;
    int programParameter() const;
    void ensureSampleSize(int32_t size);
    // Hands queued values to the processor with an empty block.
    void flushPending();
    template <typename Sample>
    void processBlock(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out, int frames);

    std::string path_;
    std::unique_ptr<vodrin::vst3host::Vst3Instance> vst3_;
    // The open editor; the destructor closes it before the instance goes.
    vst3::IPlugView* view_ = nullptr;
    std::unique_ptr<vodrin::vst3host::PlugFrame> frame_;
    std::vector<vst3::ParameterInfo> parameters_;
    vodrin::vst3host::ParameterChanges pending_;
    double rate_ = 44100.0;
    int maxBlock_ = 512;
    int32_t sampleSize_ = 0;  // vst3::kSample32
    bool prepared_ = false;
    bool offline_ = false;
    long blocks_ = 0;
};

}  // namespace vodrin::host
