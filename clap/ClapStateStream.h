// SPDX-License-Identifier: ISC
// The plug-in's state through the host's CLAP streams: the core's chunk
// with its bypass trailer (QNPlugin::saveStateWithBypass), read and written
// whole, since streams may move fewer bytes than asked each call.
#pragma once

#include <cstdint>
#include <vector>

#include "Clap.h"

namespace clapadapter {

// The most a state may hold: a host's stream beyond it is not read.
constexpr uint64_t MAX_STATE_BYTES = 1u << 20;

// Every byte the stream gives up to MAX_STATE_BYTES; false when it reports
// an error or answers more than it was asked. Throws std::bad_alloc.
bool readWholeStream(const clap::clap_istream* stream, std::vector<uint8_t>& bytes);
// Writes all of the bytes; false when the stream fails or stops taking them.
bool writeWholeStream(const clap::clap_ostream* stream, const std::vector<uint8_t>& bytes);

}  // namespace clapadapter
