// SPDX-License-Identifier: ISC
// The basic types of the VST3 binary interface on Linux x86_64: fixed-width
// integers, UTF-16 text, result codes, 16-byte identifiers and the few enum
// values every interface shares. Everything here is plain data that crosses
// the interface as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vst3 {

using int8 = char;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TBool = uint8_t;
using char8 = char;
using char16 = char16_t;
using String128 = char16[128];
using tresult = int32_t;
using FIDString = const char*;
using AttrID = const char*;
using ParamID = uint32_t;
using ParamValue = double;
using SampleRate = double;
using TSamples = int64_t;
using TQuarterNotes = double;
using SpeakerArrangement = uint64_t;
using Speaker = uint64_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using BusType = int32_t;
using IoMode = int32_t;
using UnitID = int32_t;
using ProgramListID = int32_t;
using KnobMode = int32_t;
using CtrlNumber = int16_t;
using Sample32 = float;
using Sample64 = double;
using FileDescriptor = int;
using TimerInterval = uint64_t;

static_assert(sizeof(String128) == 256, "String128 is 128 UTF-16 units");
static_assert(sizeof(char16) == 2, "char16 is one UTF-16 unit");

// Result codes as the interface defines them on Linux (small integers, not COM's HRESULTs).
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
constexpr tresult kNoInterface = -1;

// A 16-byte interface or class identifier, compared byte for byte. On Linux
// each of the four words is stored most significant byte first, so the bytes
// read exactly like the 32 hex digits of the words.
struct Uid {
    uint8_t bytes[16];
};
static_assert(sizeof(Uid) == 16, "an identifier is 16 bytes");

constexpr Uid makeUid(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
    return Uid{
        {static_cast<uint8_t>(l1 >> 24), static_cast<uint8_t>(l1 >> 16),
         static_cast<uint8_t>(l1 >> 8), static_cast<uint8_t>(l1), static_cast<uint8_t>(l2 >> 24),
         static_cast<uint8_t>(l2 >> 16), static_cast<uint8_t>(l2 >> 8), static_cast<uint8_t>(l2),
         static_cast<uint8_t>(l3 >> 24), static_cast<uint8_t>(l3 >> 16),
         static_cast<uint8_t>(l3 >> 8), static_cast<uint8_t>(l3), static_cast<uint8_t>(l4 >> 24),
         static_cast<uint8_t>(l4 >> 16), static_cast<uint8_t>(l4 >> 8), static_cast<uint8_t>(l4)}};
}

// The interface passes identifiers as pointers to 16 raw bytes.
using TUIDPtr = const char*;
inline TUIDPtr uidPointer(const Uid& uid) {
    return reinterpret_cast<TUIDPtr>(uid.bytes);
}

// Whether 16 bytes given by a caller (maybe null) are this identifier.
bool uidEquals(const void* candidate, const Uid& uid);
// The identifier as 32 upper-case hex digits (how hosts show and store it).
void uidToText(const Uid& uid, char text[33]);

// Media types, bus directions, bus types and flags.
constexpr MediaType kAudio = 0;
constexpr MediaType kEvent = 1;
constexpr BusDirection kInput = 0;
constexpr BusDirection kOutput = 1;
constexpr BusType kMain = 0;
constexpr BusType kAux = 1;
constexpr uint32_t kDefaultActive = 1u << 0;
constexpr uint32_t kIsControlVoltage = 1u << 1;

// Sample sizes, process modes and I/O modes.
constexpr int32_t kSample32 = 0;
constexpr int32_t kSample64 = 1;
constexpr int32_t kRealtime = 0;
constexpr int32_t kPrefetch = 1;
constexpr int32_t kOffline = 2;
constexpr IoMode kSimple = 0;
constexpr IoMode kAdvanced = 1;
constexpr IoMode kOfflineProcessing = 2;

// Speakers and the arrangements made of them.
constexpr Speaker kSpeakerL = 1ull << 0;
constexpr Speaker kSpeakerR = 1ull << 1;
constexpr Speaker kSpeakerC = 1ull << 2;
constexpr Speaker kSpeakerM = 1ull << 19;
constexpr SpeakerArrangement kEmptyArrangement = 0;
constexpr SpeakerArrangement kStereoArrangement = kSpeakerL | kSpeakerR;
constexpr SpeakerArrangement kMonoArrangement = kSpeakerM;

constexpr uint32_t kNoTail = 0;
constexpr uint32_t kInfiniteTail = 0xFFFFFFFFu;
constexpr ParamID kNoParamId = 0xFFFFFFFFu;
constexpr UnitID kRootUnitId = 0;

// Number of set bits: the channel count of an arrangement.
int32_t speakerCount(SpeakerArrangement arrangement);

}  // namespace vst3
