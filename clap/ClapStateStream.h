// SPDX-License-Identifier: ISC
// The plug-in's state through the host's CLAP streams: the effect's "Pmtr"
// chunk as it is, then (for an effect that can be bypassed) the bypass as
// "Byps" and one big-endian word, 0 or 1. The chunk states its own length
// (byte 8), so the bypass after it is found without a second tag scan; a
// stream without it leaves the bypass as it was, and a stream that is no
// chunk at all is handed to the effect as it is, to meet the effect's
// answer to garbage. Streams may move fewer bytes than asked each call.
#pragma once

#include <cstdint>
#include <vector>

#include "Clap.h"

class QNPlugin;

namespace clapadapter {

// The most a state may hold: a host's stream beyond it is not read.
constexpr uint64_t MAX_STATE_BYTES = 1u << 20;

// Every byte the stream gives up to MAX_STATE_BYTES; false when it reports
// an error or answers more than it was asked. Throws std::bad_alloc.
bool readWholeStream(const clap::clap_istream* stream, std::vector<uint8_t>& bytes);
// Writes all of the bytes; false when the stream fails or stops taking them.
bool writeWholeStream(const clap::clap_ostream* stream, const std::vector<uint8_t>& bytes);

// The state's bytes; throws std::bad_alloc.
std::vector<uint8_t> stateBytes(QNPlugin& plugin);
// Restores state bytes into the core; false when the effect refuses them.
bool restoreStateBytes(QNPlugin& plugin, const std::vector<uint8_t>& bytes);

}  // namespace clapadapter
