// SPDX-License-Identifier: ISC
// The VST 2.4 backend of HostedPlugin: a PluginInstance, opened, with the
// format-neutral calls mapped onto its opcodes. Behaviour stays exactly that of
// PluginInstance, so VST 2.4 renders do not change.
#pragma once

#include <memory>
#include <string>

#include "HostedPlugin.h"
#include "PluginInstance.h"

namespace vodrin::host {

// Owns one PluginInstance and answers the simple queries by forwarding to it inline; calls that
// need conversion or buffers are defined in the source file. Prepared state, sample rate and block
// size are read from the instance each time and not copied here, so the two cannot drift apart.
// prepare comes before processing, and release suspends the plug-in again.
class Vst2HostedPlugin final : public HostedPlugin {
public:
    // Loads the library, calls its entry and sends effOpen. Throws HostError.
    explicit Vst2HostedPlugin(const std::string& path);

    PluginFormat format() const override { return PluginFormat::vst2; }
    std::string location() const override { return path_; }
    std::string identity() override;
    std::string name() override;
    std::string vendor() override { return plugin_->vendorString(); }
    // The number as the plug-in reports it, in decimal; how its digits group into a version is the
    // vendor's own choice.
    std::string versionText() override { return std::to_string(plugin_->vendorVersion()); }

    int inputCount() override { return plugin_->numInputs(); }
    int outputCount() override { return plugin_->numOutputs(); }
    int latencySamples() override { return plugin_->initialDelay(); }
    int tailSamples() override { return plugin_->tailSize(); }
    bool supportsDouble() override { return plugin_->hasDouble(); }

    bool setDoublePrecision(bool doublePrecision) override {
        return plugin_->setProcessPrecision(doublePrecision);
    }
    void setOffline(bool offline) override;
    bool prepare(double sampleRate, int maxBlockFrames) override;
    // Suspends without giving up the instance, so the object can still be queried afterwards.
    void release() override { plugin_->suspend(); }
    bool isPrepared() const override { return plugin_->isResumed(); }
    double sampleRate() const override { return plugin_->sampleRate(); }
    int maxBlock() const override { return plugin_->blockSize(); }

    void process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) override;
    void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                       int frames) override;

    int parameterCount() override { return plugin_->numParams(); }
    HostedParameterInfo parameterInfo(int index) override;
    double parameter(int index) override { return plugin_->getParameter(index); }
    void setParameter(int index, double normalised) override {
        // VST 2.4 parameters are floats, so precision is lost here: 0.1 goes over as about
        // 0.1000000015.
        plugin_->setParameter(index, static_cast<float>(normalised));
    }
    std::string parameterDisplay(int index) override { return plugin_->parameterDisplay(index); }
    bool setParameterFromText(int index, const std::string& text) override;

    bool hasState() override { return plugin_->hasChunks(); }
    // The flag given here must match the one in restoreState, so that both deal in the same kind
    // of chunk.
    std::vector<uint8_t> saveState() override { return plugin_->getChunk(true); }
    bool restoreState(const std::vector<uint8_t>& state) override {
        return plugin_->setChunk(state, true);
    }

    std::vector<std::string> presetNames() override;
    bool loadPreset(int index) override;

    // A borrowed pointer for code that needs VST 2.4 itself; it must not be deleted or kept beyond
    // this object's life.
    PluginInstance* vst2() override { return plugin_.get(); }

private:
    // The path as the caller gave it, neither resolved nor made absolute.
    std::string path_;
    // Sole owner of the instance, set once in the constructor.
    std::unique_ptr<PluginInstance> plugin_;
};

}  // namespace vodrin::host
