// SPDX-License-Identifier: ISC
// The CLAP backend of HostedPlugin: a ClapPluginInstance of the module's
// first plug-in. CLAP values are plain (the plug-in's own units); the
// normalised values HostedPlugin speaks map linearly onto each parameter's
// range, stepped ones rounded to a step, since CLAP tells a host no other
// curve. A value set while active goes to the plug-in as an event at the
// start of the next block (or in a flush before state is read); while
// inactive it is flushed at once. CLAP has no unit field: the unit is what
// follows the number in all the plug-in's value texts. CLAP 1.1.6 offers
// hosts no preset list, so there are none.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ClapPluginInstance.h"
#include "HostedPlugin.h"

namespace vodrin::host {

class ClapHostedPlugin final : public HostedPlugin {
public:
    // The .clap file. Throws HostError.
    explicit ClapHostedPlugin(const std::string& path);
    ~ClapHostedPlugin() override;

    PluginFormat format() const override { return PluginFormat::clap; }
    std::string location() const override { return path_; }
    std::string identity() override { return clap_->description().id; }
    std::string name() override { return clap_->description().name; }
    std::string vendor() override { return clap_->description().vendor; }
    std::string versionText() override { return clap_->description().versionText; }

    int inputCount() override { return clap_->inputChannels(); }
    int outputCount() override { return clap_->outputChannels(); }
    int latencySamples() override;
    int tailSamples() override;
    bool supportsDouble() override { return clap_->supportsDouble(); }

    bool setDoublePrecision(bool doublePrecision) override;
    void setOffline(bool offline) override;
    bool prepare(double sampleRate, int maxBlockFrames) override;
    void release() override;
    bool isPrepared() const override { return clap_->active(); }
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

    bool hasState() override;
    std::vector<uint8_t> saveState() override;
    bool restoreState(const std::vector<uint8_t>& state) override;

    std::vector<std::string> presetNames() override { return {}; }
    bool loadPreset(int) override { return false; }

    bool hasEditor() override;
    bool openEditor(void* parent, int& width, int& height) override;
    void idleEditor() override;
    void closeEditor() override { clap_->closeEditor(); }

    // The instance and its parameter list, for the validator's CLAP checks.
    vodrin::claphost::ClapPluginInstance& instance() { return *clap_; }
    const std::vector<clap::clap_param_info>& rawParameters() const { return parameters_; }

private:
    bool known(int index) const {
        return index >= 0 && index < static_cast<int>(parameters_.size());
    }
    double plainValue(int index);
    void setPlain(int index, double plain);
    // Hands values set while active to the plug-in in a flush.
    void flushPending();
    template <typename Sample>
    void checkBlock(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out, int frames);
    void blockDone(int32_t status);

    std::string path_;
    std::unique_ptr<vodrin::claphost::ClapPluginInstance> clap_;
    std::vector<clap::clap_param_info> parameters_;
    std::vector<std::string> units_;
    vodrin::claphost::ClapInputEvents pending_;
    // The plain value each parameter was last set to and not yet handed
    // over (NaN: none); read from other threads while processing.
    std::unique_ptr<std::atomic<double>[]> pendingPlain_;
    size_t pendingCount_ = 0;
    size_t pendingCapacity_ = 0;
    double rate_ = 44100.0;
    int maxBlock_ = 512;
    bool doublePrecision_ = false;
};

}  // namespace vodrin::host
