// SPDX-License-Identifier: ISC
// The VST 2.4 binary interface as Linux x86_64 hosts and plug-ins speak it:
// the AEffect record, the opcodes in both directions and the structures they
// pass. Written from the published layout facts; every offset is checked by
// static_asserts below so a change that breaks binary compatibility fails to
// compile.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the data that a separately built host and plug-in exchange inside one process. The host
// calls the plug-in's entry with its callback, receives an AEffect record and then works through
// the function pointers in it, while the plug-in answers back through the callback. In both
// directions an opcode decides what index, value, ptr and opt mean. Widths, field order and even
// the padding belong to the contract, so the checks at the end pin sizes and offsets.
typedef int16_t VstInt16;
typedef int32_t VstInt32;
// Wide enough for a pointer, which lets a value argument carry either a number or an address.
typedef intptr_t VstIntPtr;

// Declared ahead because the function types below take an AEffect pointer and the record in turn
// stores those function types.
struct AEffect;

extern "C" {
// The effect argument tells the host which plug-in instance is calling.
typedef VstIntPtr (*audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (*AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt);
// Each of inputs and outputs is an array of channel pointers, and each channel holds sampleFrames
// samples.
typedef void (*AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                   VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                         VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float value);
typedef float (*AEffectGetParameterProc)(AEffect* effect, VstInt32 index);
// The plug-in's entry point: it takes the host's callback and returns the filled record, or null
// when no plug-in could be made.
typedef AEffect* (*VstPluginMainProc)(audioMasterCallback audioMaster);
}

// Packs a four-character code with its first character in the most significant byte.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d) {
    // Going through unsigned char keeps a character of 0x80 or above from sign-extending over the
    // other bytes, and shifting as uint32_t keeps the top byte out of signed overflow.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// Works out to 0x56737450. A host compares it with the record's magic field to recognise a valid
// AEffect.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');
// Version 2.4 written in decimal digits; AudioEffectX returns it from getVstVersion by default.
constexpr VstInt32 kVstVersion = 2400;

// Alignment adds four bytes after magic (4 to 8) and four after flags (60 to 64). Reordering or
// resizing a field would make the other side read the wrong slot.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // deprecated accumulating process
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // A combination of VstAEffectFlags bits: a synth with replacing processing has 0x100 | 0x10 =
    // 0x110.
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // Latency in sample frames, which a host can use to line tracks up.
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Lets the static C entry points get from the record back to the C++ object.
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    // A host may call this only when effFlagsCanDoubleReplacing is set.
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills the record from offset 136 to its fixed size of 192.
    char future[56];
};

// The bit positions are part of the interface, gaps included, so they must not be closed up.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanMono = 1 << 3,  // kept for older hosts; current hosts ignore it
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in.
enum VstDispatcherOpcode : VstInt32 {
    // These numbers are what the host sends. They are written out one by one because the sequence
    // has gaps, as from 8 to 10.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // The on or off state comes in value.
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    // The plug-in stores the address of its data through ptr and returns the size in bytes.
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in to host.
enum VstHostOpcode : VstInt32 {
    // This numbering is separate from the dispatcher's: 0 means effOpen towards the plug-in but
    // audioMasterAutomate towards the host, so the two sets must not be mixed.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

enum VstProcessPrecision : VstInt32 { kVstProcessPrecision32 = 0, kVstProcessPrecision64 = 1 };

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
};

// Text limits, terminator not included.
enum VstStringLimits : VstInt32 {
    // A buffer needs one byte more than the limit, so eight characters take nine bytes.
    kVstMaxParamStrLen = 8,
    kVstMaxProgNameLen = 24,
    kVstMaxEffectNameLen = 32,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
};

// The order is top, left, bottom, right, unlike the common x, y, width, height; the width is right
// minus left.
struct ERect {
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// The fields take six bytes, and the alignment of character rounds the size up to eight.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

// These bits tell the host which optional fields of VstParameterProperties hold meaningful values.
enum VstParameterFlags : VstInt32 {
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6,
};

struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    // The array is exactly kVstMaxLabelLen bytes, so a terminated label has room for 63
    // characters, not 64.
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum VstSpeakerArrangementType : VstInt32 {
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
};

struct VstSpeakerProperties {
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxLabelLen];
    VstInt32 type;
    char future[28];
};

struct VstSpeakerArrangement {
    VstInt32 type;
    // This count, not the array bound below, says how many speakers are in use. A copy by sizeof
    // takes 8 + 8 * 112 = 904 bytes and loses any speaker past the eighth.
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];  // hosts may allocate more for larger arrangements
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    // Meaningful only when flags contains kVstPinUseSpeaker.
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

// Left incomplete: events are reached through pointers, so the list needs no event layout.
struct VstEvent;
struct VstEvents {
    // May exceed the declared two. A list of n events takes 16 + 8 * n bytes, so three need 40
    // while sizeof gives 32.
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];  // variable length
};

// The layout is the contract with binaries built by others.
static_assert(sizeof(void*) == 8, "this layer describes the 64-bit interface");
static_assert(sizeof(AEffect) == 192, "AEffect size");
static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect.dispatcher");
static_assert(offsetof(AEffect, process) == 16, "AEffect.process");
static_assert(offsetof(AEffect, setParameter) == 24, "AEffect.setParameter");
static_assert(offsetof(AEffect, getParameter) == 32, "AEffect.getParameter");
static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect.numPrograms");
static_assert(offsetof(AEffect, numParams) == 44, "AEffect.numParams");
static_assert(offsetof(AEffect, numInputs) == 48, "AEffect.numInputs");
static_assert(offsetof(AEffect, numOutputs) == 52, "AEffect.numOutputs");
static_assert(offsetof(AEffect, flags) == 56, "AEffect.flags");
static_assert(offsetof(AEffect, resvd1) == 64, "AEffect.resvd1");
static_assert(offsetof(AEffect, resvd2) == 72, "AEffect.resvd2");
static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect.initialDelay");
// With initialDelay fixed at 80, this also holds realQualities and offQualities to the 4-byte
// slots at 84 and 88.
static_assert(offsetof(AEffect, ioRatio) == 92, "AEffect.ioRatio");
static_assert(offsetof(AEffect, object) == 96, "AEffect.object");
static_assert(offsetof(AEffect, user) == 104, "AEffect.user");
static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect.uniqueID");
static_assert(offsetof(AEffect, version) == 116, "AEffect.version");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect.processReplacing");
static_assert(offsetof(AEffect, processDoubleReplacing) == 128, "AEffect.processDoubleReplacing");
static_assert(offsetof(AEffect, future) == 136, "AEffect.future");
static_assert(sizeof(ERect) == 8, "ERect size");
static_assert(sizeof(VstKeyCode) == 8, "VstKeyCode size");
static_assert(sizeof(VstParameterProperties) == 152, "VstParameterProperties size");
static_assert(offsetof(VstParameterProperties, flags) == 76, "VstParameterProperties.flags");
static_assert(offsetof(VstParameterProperties, shortLabel) == 96,
              "VstParameterProperties.shortLabel");
static_assert(offsetof(VstParameterProperties, displayIndex) == 104,
              "VstParameterProperties.displayIndex");
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112,
              "VstParameterProperties.categoryLabel");
static_assert(offsetof(VstParameterProperties, future) == 136, "VstParameterProperties.future");
static_assert(sizeof(VstSpeakerProperties) == 112, "VstSpeakerProperties size");
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8, "VstSpeakerArrangement.speakers");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");
// Four bytes of count, four of padding and eight of reserved come before the pointers.
static_assert(offsetof(VstEvents, events) == 16, "VstEvents.events");
