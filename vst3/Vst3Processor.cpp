// SPDX-License-Identifier: ISC
#include "Vst3Processor.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ParameterChangeWalk.h"
#include "Vst3ClassIds.h"
#include "Vst3Ids.h"
#include "Vst3StateStream.h"
#include "Vst3Text.h"

namespace vst3adapter {

using namespace vst3;

namespace {

// The bypass and the preset choice in the block walk: beyond every effect index.
constexpr int32_t BYPASS_TARGET = 0x7FFFFFFF;
constexpr int32_t PROGRAM_TARGET = 0x7FFFFFFE;

}  // namespace

// The table is filled from the plug-in, so the plug-in has to be made and checked first. Later
// methods use both pointers without a null test, which holds because a failed construction throws.
Vst3Processor::Vst3Processor() : plugin(QNPlugin::create(nullptr)) {
    if (plugin == nullptr) throw std::runtime_error("no effect");
    parameters = std::make_unique<Vst3Parameters>(*plugin);
}

tresult Vst3Processor::queryInterface(TUIDPtr iid, void** obj) {
    // Each of the three interfaces brings its own FUnknown base. Answering FUnknown with the
    // component's gives the same pointer at each query, which hosts may compare to identify the
    // object.
    IComponent* component = this;
    return answerQuery(
        *this, iid, obj,
        {{FUnknown_iid, component},
         {IPluginBase_iid, component},
         {IComponent_iid, component},
         {IAudioProcessor_iid, static_cast<IAudioProcessor*>(this)},
         {IProcessContextRequirements_iid, static_cast<IProcessContextRequirements*>(this)}});
}

// Nothing of the host is needed; a second call is as harmless as the first.
tresult Vst3Processor::initialize(FUnknown*) {
    return kResultOk;
}

// Frees nothing: the core lives until the last release deletes the component.
tresult Vst3Processor::terminate() {
    return kResultOk;
}

tresult Vst3Processor::getControllerClassId(char* classId) {
    if (classId == nullptr) return kInvalidArgument;
    // The host passes this id to the factory to make the matching controller. It is 16 raw bytes
    // without a terminator.
    std::memcpy(classId, controllerClassId().bytes, 16);
    return kResultOk;
}

tresult Vst3Processor::setIoMode(IoMode) {
    return kResultOk;
}

int32 Vst3Processor::getBusCount(MediaType type, BusDirection dir) {
    // There are no event buses; the 0 also makes getBusInfo and activateBus turn them down.
    if (type != kAudio) return 0;
    if (dir == kInput) return plugin->getHostInputCount() > 0 ? 1 : 0;
    if (dir == kOutput) return plugin->getMaxOutputs() > 0 ? 1 : 0;
    return 0;
}

int32_t Vst3Processor::busChannels(BusDirection dir) {
    // Doubled inputs share the one bus, so 2 inputs give 4 channels. Any direction but kInput is
    // answered as output, so callers check the direction first.
    if (dir == kInput) return plugin->getInputCount() * (plugin->hasDoubledInputs() ? 2 : 1);
    return plugin->getOutputCount();
}

tresult Vst3Processor::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) {
    if (bus == nullptr || index != 0 || getBusCount(type, dir) < 1) return kInvalidArgument;
    std::memset(bus, 0, sizeof *bus);
    bus->mediaType = kAudio;
    bus->direction = dir;
    bus->channelCount = busChannels(dir);
    copyToUtf16(bus->name, 128, dir == kInput ? "Input" : "Output");
    bus->busType = kMain;
    bus->flags = kDefaultActive;
    return kResultTrue;
}

tresult Vst3Processor::getRoutingInfo(RoutingInfo*, RoutingInfo*) {
    return kNotImplemented;
}

tresult Vst3Processor::activateBus(MediaType type, BusDirection dir, int32 index, TBool) {
    // The on or off state is not kept; process goes by the buffers it is handed.
    return getBusCount(type, dir) > index && index >= 0 ? kResultOk : kInvalidArgument;
}

tresult Vst3Processor::setActive(TBool) {
    // Starting and stopping both begin from clean memories, as suspend and resume do.
    plugin->resetProcessing();
    return kResultOk;
}

tresult Vst3Processor::setState(IBStream* state) {
    return restoreStateFrom(state, *plugin);
}

tresult Vst3Processor::getState(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    try {
        // The chunk and the bypass after it: the bypass is saved like any
        // other parameter, and readers of the plain chunk stop before it.
        return writeStateChunk(state, plugin->saveStateWithBypass()) ? kResultOk : kResultFalse;
    } catch (...) {
        return kOutOfMemory;
    }
}

tresult Vst3Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) {
    // One bus each way; the channel count is what matters, not the speakers
    // (some hosts describe a mono bus as a left speaker alone).
    if (inputs == nullptr || outputs == nullptr || numIns != 1 || numOuts != 1) return kResultFalse;
    int32_t in = speakerCount(inputs[0]);
    int32_t out = speakerCount(outputs[0]);
    // The arrangements are stored only once the core has taken the counts, so a refusal leaves the
    // stored ones as they were.
    if (!plugin->setChannels(in, out)) return kResultFalse;
    inputArrangement = inputs[0];
    outputArrangement = outputs[0];
    return kResultTrue;
}

tresult Vst3Processor::getBusArrangement(BusDirection dir, int32 index,
                                         SpeakerArrangement* arrangement) {
    if (arrangement == nullptr || index != 0 || (dir != kInput && dir != kOutput))
        return kInvalidArgument;
    int32_t channels = busChannels(dir);
    SpeakerArrangement accepted = dir == kInput ? inputArrangement : outputArrangement;
    // The stored value is 0 until a host sets one, and is echoed only while it fits the current
    // channel count. Otherwise the lowest bits are set, one per channel: 2 channels give (1 << 2)
    // - 1 = 3, left and right. One channel would give the left speaker alone, so mono has its own
    // constant.
    if (accepted != 0 && speakerCount(accepted) == channels)
        *arrangement = accepted;
    else
        *arrangement = channels == 1 ? kMonoArrangement
                                     : (SpeakerArrangement{1} << channels) - 1;  // L, R, ...
    return kResultOk;
}

tresult Vst3Processor::canProcessSampleSize(int32 symbolicSampleSize) {
    if (symbolicSampleSize == kSample32) return kResultTrue;
    if (symbolicSampleSize == kSample64 && plugin->canProcessDouble()) return kResultTrue;
    return kResultFalse;
}

uint32 Vst3Processor::getLatencySamples() {
    int32_t latency = plugin->getLatency();
    // Cast to unsigned, a negative latency would turn into a huge one.
    return latency > 0 ? static_cast<uint32>(latency) : 0;
}

tresult Vst3Processor::setupProcessing(ProcessSetup* setup) {
    if (setup == nullptr) return kInvalidArgument;
    // Tested first, so a refused sample size leaves the core's rate and block size alone.
    if (canProcessSampleSize(setup->symbolicSampleSize) != kResultTrue) return kResultFalse;
    try {
        plugin->setSampleRateBlockSize(setup->sampleRate, setup->maxSamplesPerBlock);
    } catch (...) {
        return kOutOfMemory;
    }
    sampleSize = setup->symbolicSampleSize;
    return kResultOk;
}

tresult Vst3Processor::setProcessing(TBool state) {
    // Only a start resets here; setActive does so both ways.
    if (state) plugin->resetProcessing();
    return kResultOk;
}

void Vst3Processor::applyChange(int32_t target, double value) {
    // NaN fails both comparisons of the clamp and would pass through it unchanged. Infinities are
    // dropped here too, not clamped.
    if (!std::isfinite(value)) return;
    float v = static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
    // With 8 presets last is 7, and a value of 0.5 gives floor(3.5 + 0.5) = preset 4. Rounding
    // brings n / 7 back to n even when the float falls slightly short.
    const int32_t last = plugin->getPresetCount() - 1;
    if (target == BYPASS_TARGET)
        plugin->setBypass(v >= 0.5f);
    else if (target == PROGRAM_TARGET)
        plugin->applyPreset(last > 0 ? static_cast<int32_t>(std::floor(v * last + 0.5f)) : 0);
    else
        plugin->setParameter(target, v);
}

// Hands the block to the walk with three callbacks: one turns an ID into a target, one applies a
// value, and one processes a stretch of samples given by start and count.
template <typename Sample>
void Vst3Processor::render(ProcessData& data, Sample** inputs, Sample** outputs) {
    const int32_t inputCount = busChannels(kInput);
    const int32_t outputCount = plugin->getOutputCount();
    // Held on the stack, so the audio thread allocates nothing for them; process compares the
    // channel counts with these same sizes.
    Sample* pieceInputs[QNEffect::MAX_CHANNELS * 2];
    Sample* pieceOutputs[QNEffect::MAX_CHANNELS];
    walkParameterChanges(
        data.inputParameterChanges, data.numSamples,
        [this](ParamID id) {
            // The walk ignores negative targets: the bypass gets a number of its own.
            int32_t target = parameters->targetOf(id);
            // An ID the table lacks stays UNKNOWN, which is negative, so the walk passes over it.
            if (target == Vst3Parameters::BYPASS) return BYPASS_TARGET;
            return target == Vst3Parameters::PROGRAM ? PROGRAM_TARGET : target;
        },
        [this](int32_t target, double value) { applyChange(target, value); },
        [&](int32_t start, int32_t count) {
            // Only the sound is skipped; parameter changes arrive through the callback above.
            if (outputs == nullptr) return;
            // Without an input bus the core refuses the piece, which silences it.
            for (int32_t c = 0; inputs != nullptr && c < inputCount; ++c)
                pieceInputs[c] = inputs[c] != nullptr ? inputs[c] + start : nullptr;
            // Each piece begins start samples into the host's buffers. A null channel is passed on
            // as null, never as null plus an offset.
            for (int32_t c = 0; c < outputCount; ++c)
                pieceOutputs[c] = outputs[c] != nullptr ? outputs[c] + start : nullptr;
            Sample** in = inputs != nullptr ? pieceInputs : nullptr;
            if constexpr (sizeof(Sample) == sizeof(float))
                plugin->processFloat(in, pieceOutputs, count);
            else
                plugin->processDouble(in, pieceOutputs, count);
        });
}

namespace {

// The bus's channel pointers when it has at least `needed` channels, else null.
template <typename Sample>
Sample** channelsOf(AudioBusBuffers* buses, int32 busCount, int32_t needed) {
    // A bus with too few channels counts as none, so render does not index past its pointers.
    // Surplus channels are accepted and not used.
    if (buses == nullptr || busCount < 1 || buses[0].numChannels < needed) return nullptr;
    if constexpr (sizeof(Sample) == sizeof(float))
        return buses[0].channelBuffers32;
    else
        return buses[0].channelBuffers64;
}

}  // namespace

tresult Vst3Processor::process(ProcessData* data) {
    if (data == nullptr) return kInvalidArgument;
    // A shallow copy: numSamples can be cut below without changing the host's struct, while the
    // buses and buffers it points to are still the host's.
    ProcessData block = *data;
    // Hosts may send 0 samples just to deliver parameter changes, so an empty block is not turned
    // away.
    if (block.numSamples < 0) block.numSamples = 0;
    const int32_t inputCount = busChannels(kInput);
    const int32_t outputCount = plugin->getOutputCount();
    if (inputCount > QNEffect::MAX_CHANNELS * 2 || outputCount > QNEffect::MAX_CHANNELS)
        block.numSamples = 0;
    // A set bit would mark that channel as silent; 0 claims silence for none.
    if (block.outputs != nullptr && block.numOutputs >= 1) block.outputs[0].silenceFlags = 0;
    // A block in a sample size we did not agree to only takes its parameter changes.
    bool doubles = block.symbolicSampleSize == kSample64 && plugin->canProcessDouble();
    if (doubles) {
        render(block, channelsOf<double>(block.inputs, block.numInputs, inputCount),
               channelsOf<double>(block.outputs, block.numOutputs, outputCount));
    } else {
        // A 64-bit block the core cannot take lands here too. Its buffers hold no floats, so its
        // samples must not be touched.
        if (block.symbolicSampleSize != kSample32) block.numSamples = 0;
        render(block, channelsOf<float>(block.inputs, block.numInputs, inputCount),
               channelsOf<float>(block.outputs, block.numOutputs, outputCount));
    }
    return kResultOk;
}

uint32 Vst3Processor::getTailSamples() {
    return kNoTail;
}

uint32 Vst3Processor::getProcessContextRequirements() {
    // No flags, as process reads nothing from the host's transport context.
    return 0;
}

}  // namespace vst3adapter
