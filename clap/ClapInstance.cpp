// SPDX-License-Identifier: ISC
#include "ClapInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ClapEditor.h"
#include "ClapExtensions.h"
#include "ClapStateStream.h"

namespace clapadapter {

using namespace clap;

namespace {

// A host's nonsense count: the audio thread reads no further.
constexpr uint32_t MAX_EVENTS_READ = 1u << 16;

// The host's extension of that ID, or null (also for a host without the lookup).
template <typename Extension>
const Extension* hostExtension(const clap_host* host, const char* id) {
    // Extension lookups are optional to us, so a missing function gives null, just like an unknown
    // ID; users of the result test it before calling.
    if (host == nullptr || host->get_extension == nullptr) return nullptr;
    return static_cast<const Extension*>(host->get_extension(host, id));
}

}  // namespace

ClapInstance::ClapInstance(const clap_host* host_, const clap_plugin_descriptor* descriptor)
    : clapHost(host_), pluginCore(QNPlugin::create(
                           nullptr, QNPluginParts::soundAndWindow(qn_linkedEditorFactory()))),
      floatScratch(2 * SCRATCH_FRAMES), doubleScratch(2 * SCRATCH_FRAMES) {
    // Has to come before the core is dereferenced below. The exception reaches factoryCreate(),
    // which answers the host with null.
    if (pluginCore == nullptr) throw std::runtime_error("no effect");
    params = std::make_unique<ClapParameters>(*pluginCore);
    editorPart = std::make_unique<ClapEditor>(*this);
    // Only now may the core call back: parameterAutomated() and the edit calls use params, which
    // must exist by then.
    pluginCore->setHost(this);
    plugin.desc = descriptor;
    // This is the way back from the C table to the object: of() reads it at the start of the
    // host's calls.
    plugin.plugin_data = this;
    fillPluginTable(plugin);
}

ClapInstance::~ClapInstance() {
    // The window goes before the effect it shows.
    editorPart.reset();
    // The core holds a plain pointer to this object, so it is cleared before the members go and no
    // late callback can arrive at a half-destroyed instance.
    if (pluginCore != nullptr) pluginCore->setHost(nullptr);
}

ClapInstance* ClapInstance::of(const clap_plugin* plugin) {
    // The cast is valid because the constructor stored a ClapInstance* there; a null plugin gives
    // null instead of a crash.
    return plugin != nullptr ? static_cast<ClapInstance*>(plugin->plugin_data) : nullptr;
}

// Host extensions may be asked for from here on; a scanning host offers none.
bool ClapInstance::init() {
    // Any of these may stay null. No lookup is required for success, so a host without them still
    // gets a working effect.
    hostParams = hostExtension<clap_host_params>(clapHost, CLAP_EXT_PARAMS);
    timers = hostExtension<clap_host_timer_support>(clapHost, CLAP_EXT_TIMER_SUPPORT);
    descriptors = hostExtension<clap_host_posix_fd_support>(clapHost, CLAP_EXT_POSIX_FD_SUPPORT);
    threadCheck = hostExtension<clap_host_thread_check>(clapHost, CLAP_EXT_THREAD_CHECK);
    log = hostExtension<clap_host_log>(clapHost, CLAP_EXT_LOG);
    return true;
}

bool ClapInstance::onMainThread() const {
    // Without the thread check there is no way to know, so the answer is yes; a no would make
    // activate() refuse such a host altogether.
    if (threadCheck == nullptr || threadCheck->is_main_thread == nullptr) return true;
    return threadCheck->is_main_thread(clapHost);
}

void ClapInstance::logMisbehaviour(const char* message) const {
    if (log != nullptr && log->log != nullptr)
        log->log(clapHost, CLAP_LOG_HOST_MISBEHAVING, message);
}

bool ClapInstance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    // Changing rate or block size under a running effect is refused, so a host must deactivate
    // first.
    if (active || !onMainThread()) {
        logMisbehaviour("activate: already active, or not on the main thread");
        return false;
    }
    // isfinite() is needed beside the sign test, because a NaN compares false with everything and
    // would pass sampleRate <= 0.0. A range such as 512 to 64 frames is refused as well.
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0 || maxFrames == 0 || minFrames > maxFrames)
        return false;
    // The core caps the block size where no host's buffers reach.
    const int32_t largest = maxFrames > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(maxFrames);
    // A maximum of 0x80000000 arrives here as 0x7FFFFFFF; a plain cast would have made it
    // negative.
    pluginCore->setSampleRateBlockSize(sampleRate, largest);
    // The reset follows the new rate and size, so the first block starts from memories cleared
    // under the new settings.
    pluginCore->resetProcessing();
    active = true;
    return true;
}

void ClapInstance::deactivate() {
    active = false;
    // Cleared here too, so that edits made after a deactivate ask for a flush even if the host
    // left out stop_processing.
    processing.store(false, std::memory_order_relaxed);
}

bool ClapInstance::startProcessing() {
    // Starting is allowed only between activate() and deactivate(), when the core has its rate and
    // block size.
    if (!active) return false;
    // Starting begins from clean memories, as VST3's processing switch does.
    pluginCore->resetProcessing();
    // The flag tells queueEdit() whether process() will soon collect the edits. No other data is
    // published through it, so relaxed order is enough.
    processing.store(true, std::memory_order_relaxed);
    return true;
}

void ClapInstance::stopProcessing() {
    processing.store(false, std::memory_order_relaxed);
}

void ClapInstance::reset() {
    // Before activation there is nothing to clear, and activate() resets the core itself.
    if (active) pluginCore->resetProcessing();
}

const void* ClapInstance::extension(const char* id) {
    // Whether the core has an editor decides if the GUI, timer and descriptor tables are offered.
    return pluginExtension(id, pluginCore->getEditor() != nullptr);
}

uint32_t ClapInstance::audioPortCount(bool isInput) {
    if (isInput) return pluginCore->getHostInputCount() > 0 ? 1u : 0u;
    return pluginCore->getMaxOutputs() > 0 ? 1u : 0u;
}

bool ClapInstance::audioPortInfo(uint32_t index, bool isInput, clap_audio_port_info* info) {
    // The count is 0 or 1, so this also refuses index 0 for a direction the effect doesn't have.
    if (info == nullptr || index >= audioPortCount(isInput)) return false;
    // Zeroing clears the name's unused tail and any field not set below.
    std::memset(info, 0, sizeof *info);
    // An effect that takes its inputs doubled needs twice the channels: 2 inputs become a port of
    // 4. The rendering code uses the same product, and the two must agree.
    const int32_t inputs = pluginCore->getInputCount() * (pluginCore->hasDoubledInputs() ? 2 : 1);
    const int32_t outputs = pluginCore->getOutputCount();
    const int32_t channels = isInput ? inputs : outputs;
    info->id = 0;
    std::strcpy(info->name, "Main");
    // The 64-bit flag follows the same canProcessDouble() that process() asks before it chooses
    // the double path.
    info->flags = CLAP_AUDIO_PORT_IS_MAIN |
                  (pluginCore->canProcessDouble() ? CLAP_AUDIO_PORT_SUPPORTS_64BITS : 0u);
    info->channel_count = static_cast<uint32_t>(channels);
    // Only 1 and 2 channels have a named layout here; with 4 channels the type is null and the
    // count alone describes the port.
    info->port_type = channels == 2 ? CLAP_PORT_STEREO : (channels == 1 ? CLAP_PORT_MONO : nullptr);
    // Outputs may alias inputs in the core, so the two ports may share memory.
    info->in_place_pair = inputs == outputs ? 0 : CLAP_INVALID_ID;
    return true;
}

bool ClapInstance::parameterValue(clap_id id, double* value) {
    const int32_t target = params->targetOf(id);
    if (value == nullptr || target == ClapParameters::UNKNOWN) return false;
    *value = params->currentPlain(target);
    return true;
}

void ClapInstance::applyEvent(const clap_event_header* event) {
    // Event type numbers have a meaning only within their space, so the space is tested before the
    // type.
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID) return;
    // The size test guards the cast below: a shorter event would be read past its end.
    if (event->type != CLAP_EVENT_PARAM_VALUE || event->size < sizeof(clap_event_param_value))
        return;
    // Our parameters are global: note, port, channel and key say nothing here.
    const auto* change = reinterpret_cast<const clap_event_param_value*>(event);
    const int32_t target = params->targetOf(change->param_id);
    // An id we don't know is skipped, and the events after it still apply.
    if (target != ClapParameters::UNKNOWN) params->applyPlain(target, change->value);
}

void ClapInstance::flush(const clap_input_events* in, const clap_output_events* out) {
    if (in != nullptr && in->size != nullptr && in->get != nullptr) {
        uint32_t count = in->size(in);
        if (count > MAX_EVENTS_READ) count = MAX_EVENTS_READ;
        // A flush has no samples to place events on, so their times are ignored and they apply at
        // once, in list order.
        for (uint32_t i = 0; i < count; ++i) applyEvent(in->get(in, i));
    }
    // Runs even without an input list, so edits made in the window still reach the host.
    sendEdits(out);
}

void ClapInstance::sendEdits(const clap_output_events* out) {
    // Returning before the loop keeps the edits in the queue for a later call that can take them.
    if (out == nullptr || out->try_push == nullptr) return;
    ClapEdit edit{};
    while (edits.pop(edit)) {
        if (edit.type == CLAP_EVENT_PARAM_VALUE) {
            clap_event_param_value event{};
            // Time 0 puts the edit at the start of the block, and suits a flush as well. The live
            // flag marks it as a user's action, not playback.
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type,
                            CLAP_EVENT_IS_LIVE};
            event.param_id = edit.id;
            // In CLAP, -1 is the wildcard: the change holds for all notes, ports, channels and
            // keys.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = edit.value;
            out->try_push(out, &event.header);
        } else {
            // A gesture event has no value, so it needs its own struct, and its own size in the
            // header; begin and end differ only in the type.
            clap_event_param_gesture event{};
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type,
                            CLAP_EVENT_IS_LIVE};
            event.param_id = edit.id;
            out->try_push(out, &event.header);
        }
    }
}

void ClapInstance::queueEdit(uint16_t type, int32_t target, double value) {
    const clap_id id = params->idOf(target);
    if (id == CLAP_INVALID_ID) return;
    // Queued before the request below, so that a flush the host runs at once already finds the
    // edit.
    edits.push(ClapEdit{type, id, value});
    // Not processing: the host hands the edit over in a flush.
    if (!processing.load(std::memory_order_relaxed) && hostParams != nullptr &&
        hostParams->request_flush != nullptr)
        hostParams->request_flush(clapHost);
}

void ClapInstance::parameterAutomated(int32_t index, float value) {
    // The core reports on its own scale, while events carry the plain value the host knows from
    // the parameter's description, so it is converted here.
    queueEdit(CLAP_EVENT_PARAM_VALUE, index, params->toPlain(index, value));
}

bool ClapInstance::beginParameterEdit(int32_t index) {
    // The value is a filler: sendEdits() doesn't send it for gestures. Begin and end let the host
    // treat the changes between them as one movement.
    queueEdit(CLAP_EVENT_PARAM_GESTURE_BEGIN, index, 0.0);
    return true;
}

bool ClapInstance::endParameterEdit(int32_t index) {
    queueEdit(CLAP_EVENT_PARAM_GESTURE_END, index, 0.0);
    return true;
}

template <typename Sample>
void ClapInstance::renderPiece(const Channels<Sample>& channels, uint32_t start, uint32_t count) {
    Sample** outputs = channels.outputs;
    // renderBlock() may ask for an empty piece, for example when the last event lies at the
    // block's end.
    if (outputs == nullptr || count == 0) return;
    const int32_t inputCount =
        pluginCore->getInputCount() * (pluginCore->hasDoubledInputs() ? 2 : 1);
    const int32_t outputCount = pluginCore->getOutputCount();
    // Never more than the effect makes or the host gave, so surplus host channels are left
    // unwritten.
    const int32_t givenOutputs =
        channels.outputCount < outputCount ? channels.outputCount : outputCount;
    Sample** inputs = channels.inputs;
    if (inputs == nullptr || channels.inputCount < 1) {
        // No input to read: the block is silence, not what the buffers held.
        for (int32_t c = 0; c < givenOutputs; ++c)
            if (outputs[c] != nullptr)
                std::fill(outputs[c] + start, outputs[c] + start + count, Sample(0));
        return;
    }
    Sample** pieceInputs;
    Sample** pieceOutputs;
    Sample* copied;
    Sample* discarded;
    // Chosen at compile time, because the arrays for the two sample types are separate members.
    // Each scratch buffer holds two halves: the first for repeated input, the second for unwanted
    // output.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        pieceInputs = floatInputs;
        pieceOutputs = floatOutputs;
        copied = floatScratch.data();
        discarded = floatScratch.data() + SCRATCH_FRAMES;
    } else {
        pieceInputs = doubleInputs;
        pieceOutputs = doubleOutputs;
        copied = doubleScratch.data();
        discarded = doubleScratch.data() + SCRATCH_FRAMES;
    }
    // A host that hands fewer channels than the ports have (a mono track):
    // the missing inputs repeat the last one given, the missing outputs go
    // to scratch, in pieces the scratch holds. Channels are independent, so
    // the given ones sound as in a full block.
    const bool narrow = channels.inputCount < inputCount || channels.outputCount < outputCount;
    // Scratch is needed only for a narrow host, so only then do pieces shrink to its size;
    // otherwise the core's largest block is the limit.
    const uint32_t most = narrow ? SCRATCH_FRAMES : static_cast<uint32_t>(QNPlugin::MAX_BLOCK_SIZE);
    const int32_t lastInput =
        (channels.inputCount < inputCount ? channels.inputCount : inputCount) - 1;
    // With a limit of 256, for example, 600 frames would run as 256, 256 and 88. The filter's
    // memories carry over, as nothing is reset between pieces.
    for (uint32_t done = 0; done < count;) {
        const uint32_t piece = count - done < most ? count - done : most;
        const uint32_t at = start + done;
        for (int32_t c = 0; c < inputCount; ++c) {
            // One given channel for two inputs makes lastInput 0, so both entries point at channel
            // 0 for now.
            Sample* given = inputs[c <= lastInput ? c : lastInput];
            pieceInputs[c] = given != nullptr ? given + at : nullptr;
        }
        // The repeated inputs read a copy, because with in-place buffers writing output 0 could
        // overwrite the samples that the second input still has to read.
        if (lastInput + 1 < inputCount && pieceInputs[lastInput] != nullptr) {
            std::copy(pieceInputs[lastInput], pieceInputs[lastInput] + piece, copied);
            for (int32_t c = lastInput + 1; c < inputCount; ++c) pieceInputs[c] = copied;
        }
        // The missing outputs all share one scratch half, which is fine because nobody reads it.
        for (int32_t c = 0; c < outputCount; ++c)
            pieceOutputs[c] =
                c < givenOutputs ? (outputs[c] != nullptr ? outputs[c] + at : nullptr) : discarded;
        if constexpr (sizeof(Sample) == sizeof(float))
            pluginCore->processFloat(pieceInputs, pieceOutputs, static_cast<int32_t>(piece));
        else
            pluginCore->processDouble(pieceInputs, pieceOutputs, static_cast<int32_t>(piece));
        done += piece;
    }
}

// Events are sorted by time: each applies from its sample on; one that
// claims an earlier time than the last applies where the block has got to.
template <typename Sample>
void ClapInstance::renderBlock(const clap_process& block, const Channels<Sample>& channels,
                               uint32_t frames) {
    const clap_input_events* in = block.in_events;
    uint32_t count = 0;
    // Stays 0 for a host without an event list; the block is then rendered as one stretch below.
    if (in != nullptr && in->size != nullptr && in->get != nullptr) count = in->size(in);
    if (count > MAX_EVENTS_READ) count = MAX_EVENTS_READ;
    uint32_t position = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const clap_event_header* event = in->get(in, i);
        if (event == nullptr) continue;
        // With 64 frames and events at 16, 10 and 100: the first renders 0 to 16, the second
        // applies at 16 without rendering, the third is held to 64 and renders 16 to 64.
        uint32_t at = event->time < position ? position : event->time;
        if (at > frames) at = frames;
        if (at > position) {
            renderPiece(channels, position, at - position);
            position = at;
        }
        // Applied after the sound before it is rendered, so the change is heard from its own
        // sample and not earlier.
        applyEvent(event);
    }
    // The rest after the last event, or the whole block when there was none.
    renderPiece(channels, position, frames - position);
}

namespace {

// The buffer's channels (up to the effect's most), or none.
template <typename Sample>
ClapInstance::Channels<Sample> channelsOf(const clap_audio_buffer* in,
                                          const clap_audio_buffer* out) {
    ClapInstance::Channels<Sample> channels;
    // Picks the member that matches the sample type, so the code below is written once for both
    // widths.
    auto pointers = [](const clap_audio_buffer* b) {
        if constexpr (sizeof(Sample) == sizeof(float))
            return b->data32;
        else
            return b->data64;
    };
    auto count = [](const clap_audio_buffer* b) {
        // Twice the channel limit leaves room for doubled inputs. The comparison is made unsigned,
        // before the cast, so a huge count can't turn negative.
        const uint32_t most = QNEffect::MAX_CHANNELS * 2;
        return static_cast<int32_t>(b->channel_count < most ? b->channel_count : most);
    };
    // A port without buffers of this width stays without channels; renderPiece() then writes
    // silence for missing inputs and does nothing for missing outputs.
    if (in != nullptr && pointers(in) != nullptr) {
        channels.inputs = pointers(in);
        channels.inputCount = count(in);
    }
    if (out != nullptr && pointers(out) != nullptr) {
        channels.outputs = pointers(out);
        channels.outputCount = count(out);
    }
    return channels;
}

}  // namespace

int32_t ClapInstance::process(const clap_process* block) {
    // A block outside activate() and deactivate() is refused before the core or any buffer is
    // touched.
    if (block == nullptr || !active) return CLAP_PROCESS_ERROR;
    // Sent ahead of rendering, so the time-0 edits are the first events this block puts on the
    // output list.
    sendEdits(block->out_events);
    const int32_t inputCount =
        pluginCore->getInputCount() * (pluginCore->hasDoubledInputs() ? 2 : 1);
    const int32_t outputCount = pluginCore->getOutputCount();
    uint32_t frames = block->frames_count;
    // With more channels than the pointer arrays are meant for, no sound is rendered;
    // renderBlock() still applies the events, so parameter changes aren't lost.
    if (inputCount > QNEffect::MAX_CHANNELS * 2 || outputCount > QNEffect::MAX_CHANNELS) frames = 0;
    clap_audio_buffer* out = block->audio_outputs_count >= 1 ? block->audio_outputs : nullptr;
    const clap_audio_buffer* in = block->audio_inputs_count >= 1 ? block->audio_inputs : nullptr;
    // Clears the host's note on constant channels, since the buffers are about to get new samples.
    if (out != nullptr) out->constant_mask = 0;
    // 64-bit only when the host hands 64-bit outputs alone and the effect has them.
    const bool doubles = out != nullptr && out->data32 == nullptr && out->data64 != nullptr &&
                         pluginCore->canProcessDouble();
    // The choice is made per block, so a host may change width from one block to the next.
    if (doubles)
        renderBlock(*block, channelsOf<double>(in, out), frames);
    else
        renderBlock(*block, channelsOf<float>(in, out), frames);
    return CLAP_PROCESS_CONTINUE;
}

bool ClapInstance::saveState(const clap_ostream* stream) {
    // The wrong thread is only logged here; the save still goes ahead, so a project doesn't lose
    // its settings.
    if (!onMainThread()) logMisbehaviour("state.save: not on the main thread");
    return writeWholeStream(stream, pluginCore->saveStateWithBypass());
}

bool ClapInstance::loadState(const clap_istream* stream) {
    if (!onMainThread()) logMisbehaviour("state.load: not on the main thread");
    std::vector<uint8_t> bytes;
    // The stream is read to its end before the core sees any of it, so a failed read leaves the
    // current state as it was.
    if (!readWholeStream(stream, bytes)) return false;
    if (!pluginCore->restoreStateWithBypass(bytes.data(), static_cast<int32_t>(bytes.size())))
        return false;
    // The host shows what the state holds.
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan(clapHost, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

uint32_t ClapInstance::latency() {
    const int32_t samples = pluginCore->getLatency();
    // A negative count would become huge when made unsigned, so it is reported as 0.
    return samples > 0 ? static_cast<uint32_t>(samples) : 0u;
}

}  // namespace clapadapter
