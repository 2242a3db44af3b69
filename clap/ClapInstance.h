// SPDX-License-Identifier: ISC
// One CLAP plug-in instance: the clap_plugin table the host calls through,
// on its own plug-in core. It translates the host's calls and structures and
// nothing more: activation sets the core's rate and largest block, process
// applies the host's parameter events at their sample times and runs the
// core between them, the editor's edits go back to the host as events, and
// state is the core's chunk (ClapStateStream.h).
//
// Threads as CLAP has them: process, start/stop_processing, reset and (while
// active) params.flush on the audio thread, which allocates, locks and calls
// the system for nothing; everything else on the main thread. Every entry
// point catches what the core throws: nothing crosses the C interface.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Clap.h"
#include "ClapEditQueue.h"
#include "ClapParameters.h"
#include "QNPlugin.h"
#include "QNPluginHost.h"

namespace clapadapter {

class ClapEditor;

class ClapInstance final : public QNPluginHost {
public:
    // The channels a host handed for one block, as many as it gave (to the
    // effect's most); null when it gave none.
    template <typename Sample>
    struct Channels {
        Sample** inputs = nullptr;
        int32_t inputCount = 0;
        Sample** outputs = nullptr;
        int32_t outputCount = 0;
    };
    // Frames of the scratch channels that stand in for channels a host left out.
    static constexpr uint32_t SCRATCH_FRAMES = 4096;

    // Throws std::bad_alloc, and std::runtime_error when there is no effect.
    ClapInstance(const clap::clap_host* host, const clap::clap_plugin_descriptor* descriptor);
    ~ClapInstance() override;

    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    const clap::clap_plugin* table() const { return &plugin; }
    static ClapInstance* of(const clap::clap_plugin* plugin);

    // clap_plugin.
    bool init();
    bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    int32_t process(const clap::clap_process* process);
    const void* extension(const char* id);

    // Extensions.
    uint32_t audioPortCount(bool isInput);
    bool audioPortInfo(uint32_t index, bool isInput, clap::clap_audio_port_info* info);
    ClapParameters& parameters() { return *params; }
    bool parameterValue(clap::clap_id id, double* value);
    void flush(const clap::clap_input_events* in, const clap::clap_output_events* out);
    bool saveState(const clap::clap_ostream* stream);
    bool loadState(const clap::clap_istream* stream);
    uint32_t latency();
    ClapEditor& editor() { return *editorPart; }
    QNPlugin& core() { return *pluginCore; }

    // The host's extensions (null when it offers none), read in init.
    const clap::clap_host* host() const { return clapHost; }
    const clap::clap_host_timer_support* hostTimers() const { return timers; }
    const clap::clap_host_posix_fd_support* hostDescriptors() const { return descriptors; }
    // False only when the host can tell and says this is not its main thread.
    bool onMainThread() const;

    // QNPluginHost: the editor's edits, on the main thread.
    void parameterAutomated(int32_t index, float value) override;
    bool beginParameterEdit(int32_t index) override;
    bool endParameterEdit(int32_t index) override;
    void requestIdle() override {}

private:
    template <typename Sample>
    void renderBlock(const clap::clap_process& process, const Channels<Sample>& channels,
                     uint32_t frames);
    template <typename Sample>
    void renderPiece(const Channels<Sample>& channels, uint32_t start, uint32_t count);
    void applyEvent(const clap::clap_event_header* event);
    void sendEdits(const clap::clap_output_events* out);
    void queueEdit(uint16_t type, int32_t target, double value);
    void logMisbehaviour(const char* message) const;

    clap::clap_plugin plugin{};
    const clap::clap_host* clapHost;
    const clap::clap_host_params* hostParams = nullptr;
    const clap::clap_host_timer_support* timers = nullptr;
    const clap::clap_host_posix_fd_support* descriptors = nullptr;
    const clap::clap_host_thread_check* threadCheck = nullptr;
    const clap::clap_host_log* log = nullptr;
    std::unique_ptr<QNPlugin> pluginCore;
    std::unique_ptr<ClapParameters> params;
    std::unique_ptr<ClapEditor> editorPart;
    ClapEditQueue edits;
    bool active = false;
    std::atomic<bool> processing{false};
    // Channel pointers of one piece of a block: the effect's channels, at most.
    float* floatInputs[QNEffect::MAX_CHANNELS * 2] = {};
    float* floatOutputs[QNEffect::MAX_CHANNELS] = {};
    double* doubleInputs[QNEffect::MAX_CHANNELS * 2] = {};
    double* doubleOutputs[QNEffect::MAX_CHANNELS] = {};
    // One input copy and one output to discard, SCRATCH_FRAMES each.
    std::vector<float> floatScratch;
    std::vector<double> doubleScratch;
};

}  // namespace clapadapter
