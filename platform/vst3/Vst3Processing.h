// SPDX-License-Identifier: ISC
// The processor's side of the VST3 interface: the component and its buses,
// the audio processor, the structures of a process call and the host's
// parameter-change queues.
#pragma once

#include "Vst3Base.h"

namespace vst3 {

// Lays out what a host and a processor exchange, from bus descriptions to the data of a single
// block. The host reads the buses from IComponent, settles arrangements and sample size with
// IAudioProcessor, and calls setupProcessing while the component is inactive. After setActive and
// setProcessing it calls process repeatedly, each time with a ProcessData whose pointers lead to
// audio, parameter queues, events and transport. Both sides access these structures directly in
// memory, so the static_asserts stop the build if an offset moves.
struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    // Upper limit for ProcessData::numSamples: buffers sized from it during setup are large enough
    // for every block, and blocks may be shorter.
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

struct AudioBusBuffers {
    int32 numChannels;
    // One bit per channel, lowest bit first: 3 marks both channels of a stereo bus as silent.
    uint64 silenceFlags;
    // Both members are the same pointer, to an array of numChannels channel pointers.
    // ProcessData::symbolicSampleSize decides which one to read: kSample32 for float, kSample64
    // for double.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

struct Chord {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate {
    uint32 framesPerSecond;
    uint32 flags;
};

struct ProcessContext {
    // Holds transport flags and also validity flags for many of the fields below; an optional
    // field may be used only when its bit is set.
    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    // Keeps counting when the project position jumps, for example at a loop, unlike
    // projectTimeSamples.
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    // Start of the current bar in quarter notes: in 4/4, a projectTimeMusic of 9.5 lies in the bar
    // that starts at 8.
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

// The changes of one parameter within one block, as points ordered by sample offset. Offsets count
// from the start of the block and values are normalized.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;

protected:
    ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
public:
    // Counts the parameters that have a queue in this block, not all parameters as
    // IEditController's method of the same name does.
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID* id, int32* index) = 0;

protected:
    ~IParameterChanges() = default;
};

// Events are not used by an effect without event buses; only their size is fixed here.
struct Event {
    int32 busIndex;
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;
    uint16 type;
    // The fields above end at byte 20; the alignment moves the body to 24, which makes the whole
    // event 48 bytes.
    alignas(8) uint8 body[24];  // the event kinds' union
};

class IEventList : public FUnknown {
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event* e) = 0;
    virtual tresult addEvent(Event* e) = 0;

protected:
    ~IEventList() = default;
};

struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    // May be 0 when the host only wants to deliver parameter changes; the audio buffers may then
    // be absent, so handle the changes before touching them.
    int32 numSamples;
    // Counts buses, not channels: one stereo input gives 1 here and 2 in inputs[0].numChannels.
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    // Optional, so test it for null before reading tempo or position.
    ProcessContext* processContext;
};

static_assert(sizeof(BusInfo) == 276, "BusInfo size");
static_assert(offsetof(BusInfo, channelCount) == 8, "BusInfo::channelCount");
static_assert(offsetof(BusInfo, name) == 12, "BusInfo::name");
static_assert(offsetof(BusInfo, busType) == 268, "BusInfo::busType");
static_assert(offsetof(BusInfo, flags) == 272, "BusInfo::flags");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo size");
// Three 4-byte fields end at 12, and 4 bytes of padding bring the double to 16, hence 24 in total.
static_assert(sizeof(ProcessSetup) == 24, "ProcessSetup size");
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8, "ProcessSetup::max");
static_assert(offsetof(ProcessSetup, sampleRate) == 16, "ProcessSetup::sampleRate");
static_assert(sizeof(AudioBusBuffers) == 24, "AudioBusBuffers size");
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8, "AudioBusBuffers::silenceFlags");
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16, "AudioBusBuffers::buffers");
static_assert(sizeof(ProcessContext) == 112, "ProcessContext size");
static_assert(offsetof(ProcessContext, sampleRate) == 8, "ProcessContext::sampleRate");
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16, "ProcessContext::time");
static_assert(offsetof(ProcessContext, systemTime) == 24, "ProcessContext::systemTime");
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32, "ProcessContext::cont");
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40, "ProcessContext::music");
static_assert(offsetof(ProcessContext, barPositionMusic) == 48, "ProcessContext::bar");
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56, "ProcessContext::cycleStart");
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64, "ProcessContext::cycleEnd");
static_assert(offsetof(ProcessContext, tempo) == 72, "ProcessContext::tempo");
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80, "ProcessContext::numerator");
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84, "ProcessContext::denominator");
static_assert(offsetof(ProcessContext, chord) == 88, "ProcessContext::chord");
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92, "ProcessContext::smpte");
static_assert(offsetof(ProcessContext, frameRate) == 96, "ProcessContext::frameRate");
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104, "ProcessContext::clock");
static_assert(sizeof(Event) == 48, "Event size");
static_assert(offsetof(Event, flags) == 16, "Event::flags");
static_assert(offsetof(Event, body) == 24, "Event::body");
static_assert(sizeof(ProcessData) == 80, "ProcessData size");
static_assert(offsetof(ProcessData, numSamples) == 8, "ProcessData::numSamples");
static_assert(offsetof(ProcessData, numInputs) == 12, "ProcessData::numInputs");
static_assert(offsetof(ProcessData, numOutputs) == 16, "ProcessData::numOutputs");
static_assert(offsetof(ProcessData, inputs) == 24, "ProcessData::inputs");
static_assert(offsetof(ProcessData, outputs) == 32, "ProcessData::outputs");
static_assert(offsetof(ProcessData, inputParameterChanges) == 40, "ProcessData::inChanges");
static_assert(offsetof(ProcessData, outputParameterChanges) == 48, "ProcessData::outChanges");
static_assert(offsetof(ProcessData, inputEvents) == 56, "ProcessData::inputEvents");
static_assert(offsetof(ProcessData, outputEvents) == 64, "ProcessData::outputEvents");
static_assert(offsetof(ProcessData, processContext) == 72, "ProcessData::processContext");

class IComponent : public IPluginBase {
public:
    // Receives raw identifier bytes, not text: there is no terminator, and zero bytes may occur
    // among them.
    virtual tresult getControllerClassId(char* classId) = 0;  // 16 bytes out
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

class IAudioProcessor : public FUnknown {
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                       SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index,
                                      SpeakerArrangement* arrangement) = 0;
    // Answers with kResultTrue, which is 0, so compare the result explicitly; used as a condition
    // it would read the wrong way round.
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    // When this value changes, the controller tells the host through restartComponent with
    // kLatencyChanged.
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup* setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    // Runs on the host's real-time audio thread, where allocating memory or waiting for a lock can
    // cause dropouts.
    virtual tresult process(ProcessData* data) = 0;
    virtual uint32 getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

class IProcessContextRequirements : public FUnknown {
public:
    // Returns a mask of the ProcessContext fields the processor needs, so the host can leave out
    // the others.
    virtual uint32 getProcessContextRequirements() = 0;

protected:
    ~IProcessContextRequirements() = default;
};

}  // namespace vst3
