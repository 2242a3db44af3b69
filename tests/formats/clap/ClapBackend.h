// SPDX-License-Identifier: ISC
// The CLAP backend of the format-independent checks: the built .clap module
// driven through our CLAP host (tools/host/clap) the way Qtractor drives it.
// Parameters by the effect's index (the position in the plug-in's list; the
// bypass parameter, listed last, is not one of them), converted between the
// checks' normalised values and CLAP's plain ones by the effect's own model
// (a plug-in core in the test). A value set goes to the plug-in as an event
// at the start of the next block, as hosts send it, and in a flush before
// anything is read back. State is the plug-in's stream (the chunk, then the
// bypass trailer). Texts are the plug-in's value texts without the unit it
// appends (the other formats' hosts show the unit apart). CLAP 1.1.6 gives
// hosts no preset list: there are none to list or load.
#pragma once

#include <memory>
#include <string>

#include "ClapPluginInstance.h"
#include "FormatUnderTest.h"

class QNPlugin;

namespace vodrin::formats {

class ClapFormatInstance : public FormatInstance {
public:
    explicit ClapFormatInstance(std::shared_ptr<claphost::ClapModule> module);
    ~ClapFormatInstance() override;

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
    std::vector<std::string> presetNames() override { return {}; }
    bool loadPreset(const std::string&) override { return false; }

    claphost::ClapPluginInstance& instance() { return clap; }
    // The parameter ID of an effect index (CLAP_INVALID_ID when there is none).
    clap::clap_id idOf(int index) const;

private:
    void flushPending();

    claphost::ClapPluginInstance clap;
    std::vector<clap::clap_param_info> effectParameters;
    claphost::ClapInputEvents pending;
    clap::clap_id bypassId = clap::CLAP_INVALID_ID;
    std::unique_ptr<QNPlugin> converter;
};

class ClapFormatBackend : public FormatBackend {
public:
    // The .clap file; the module is loaded on the first instance and kept
    // while the backend lives.
    explicit ClapFormatBackend(std::string file) : path(std::move(file)) {}
    std::string name() const override { return "clap"; }
    std::unique_ptr<FormatInstance> instantiate() override;

private:
    std::string path;
    std::shared_ptr<claphost::ClapModule> module;
};

std::unique_ptr<FormatBackend> makeClapBackend(const std::string& modulePath);

}  // namespace vodrin::formats
