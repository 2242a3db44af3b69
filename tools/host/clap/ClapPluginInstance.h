// SPDX-License-Identifier: ISC
// One instance of a CLAP plug-in, driven in the order CLAP prescribes and
// Qtractor follows: create_plugin, init, the extensions, activate (rate and
// frame range), start_processing on the first block, process; flush when
// not processing; teardown in reverse. Parameter values are plain (the
// plug-in's own units). State goes through memory streams that move at most
// a given number of bytes per call, as real hosts' streams may.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClapHostObjects.h"
#include "ClapModule.h"

namespace vodrin::claphost {

class ClapPluginInstance {
public:
    // The factory's plug-in at that index. Throws std::runtime_error when
    // there is none, create_plugin answers null or init refuses.
    explicit ClapPluginInstance(std::shared_ptr<ClapModule> module, uint32_t index = 0,
                                bool offerHostExtensions = true);
    ~ClapPluginInstance();
    ClapPluginInstance(const ClapPluginInstance&) = delete;
    ClapPluginInstance& operator=(const ClapPluginInstance&) = delete;

    const clap::clap_plugin* plugin() const { return plugin_; }
    ClapHost& host() { return host_; }
    const ClapDescription& description() const { return description_; }
    // An extension of the plug-in by ID, or null.
    const void* extension(const char* id) const;

    // Channels of the main audio ports (0 when there is none).
    int inputChannels();
    int outputChannels();
    bool supportsDouble();
    uint32_t latency();

    // activate; a prepared instance is released first.
    bool prepare(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    // stop_processing (if started), deactivate.
    void release();
    bool active() const { return active_; }

    // One block through the main ports; events may be null. A block of 0
    // frames only hands the events over. Answers the process status.
    int32_t process(float* const* in, float* const* out, uint32_t frames,
                    const ClapInputEvents* events = nullptr);
    int32_t processDouble(double* const* in, double* const* out, uint32_t frames,
                          const ClapInputEvents* events = nullptr);
    // The same with the channel counts the host hands, whatever the ports say
    // (a mono track on a stereo plug-in).
    int32_t processChannels(float* const* in, uint32_t inChannels, float* const* out,
                            uint32_t outChannels, uint32_t frames,
                            const ClapInputEvents* events = nullptr);
    // params.flush, as hosts call it while not processing.
    void flush(const ClapInputEvents* events);
    // What the plug-in pushed in the last process or flush call.
    ClapOutputEvents output;

    std::vector<clap::clap_param_info> parameters();
    bool value(clap::clap_id id, double& value);
    // value_to_text of a plain value; "" when the plug-in cannot say.
    std::string valueText(clap::clap_id id, double value);
    bool textValue(clap::clap_id id, const std::string& text, double& value);

    // state.save and state.load with at most pieceBytes moved per stream call.
    bool saveState(std::vector<uint8_t>& bytes, uint64_t pieceBytes = UINT64_MAX);
    bool loadState(const std::vector<uint8_t>& bytes, uint64_t pieceBytes = UINT64_MAX);

    // The editor embedded in an X11 window, in the order Qtractor takes:
    // is_api_supported("x11", embedded), create, set_scale, can_resize,
    // get_size, set_parent, show. False, and nothing left created, when a
    // step refuses. closeEditor: hide, destroy.
    bool openEditor(unsigned long parentWindow);
    void closeEditor();
    bool editorOpen() const { return editorOpen_; }
    uint32_t editorWidth() const { return editorWidth_; }
    uint32_t editorHeight() const { return editorHeight_; }
    // The main thread's idle for the given time: the plug-in's timers when
    // due and its descriptors when readable, as a host's event loop runs them.
    void pumpMainThread(int milliseconds);
    int timerCalls = 0;
    int descriptorCalls = 0;

private:
    template <typename Sample>
    int32_t processBlock(Sample* const* in, uint32_t inChannels, Sample* const* out,
                         uint32_t outChannels, uint32_t frames, const ClapInputEvents* events);
    int portChannels(bool isInput);

    std::shared_ptr<ClapModule> module_;
    ClapHost host_;
    ClapDescription description_;
    const clap::clap_plugin* plugin_ = nullptr;
    const clap::clap_plugin_params* params_ = nullptr;
    const clap::clap_plugin_state* state_ = nullptr;
    bool active_ = false;
    bool processing_ = false;
    bool editorOpen_ = false;
    uint32_t editorWidth_ = 0;
    uint32_t editorHeight_ = 0;
    int64_t steadyTime_ = 0;
    ClapInputEvents noEvents_;
};

}  // namespace vodrin::claphost
