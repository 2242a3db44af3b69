// SPDX-License-Identifier: ISC
// The effect's state chunk through a host's byte stream. The chunk is
// self-describing ("Pmtr", then its total length at byte 8), which matters
// because a host may hand a window onto a larger blob: a tagged chunk is read
// to its stated length and no further; anything else is read to the stream's
// end, as far as MAX_STATE_BYTES, and handed on as it is, so garbage meets
// the same answer as a garbage chunk from any other host. A tagged chunk may
// be followed by the core's bypass trailer (QNPlugin::saveStateWithBypass),
// which is read with it; a plain chunk from another format restores with the
// bypass off.
#pragma once

#include <cstdint>
#include <vector>

#include "Vst3Base.h"

class QNPlugin;

namespace vst3adapter {

constexpr int32_t MAX_STATE_BYTES = 1 << 20;

// The bytes of the state the stream holds from its position on (maybe none).
// Throws only std::bad_alloc.
std::vector<uint8_t> readStateChunk(vst3::IBStream* stream);

// Restores the state the stream holds into the core, the bypass with it: kResultFalse when the
// core refuses it, kInvalidArgument without a stream, kOutOfMemory when the
// bytes cannot be held. Throws nothing.
vst3::tresult restoreStateFrom(vst3::IBStream* stream, QNPlugin& plugin);

// Writes all of the bytes; false when the stream takes fewer.
bool writeStateChunk(vst3::IBStream* stream, const std::vector<uint8_t>& bytes);

}  // namespace vst3adapter
