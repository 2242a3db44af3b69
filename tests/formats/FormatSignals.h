// SPDX-License-Identifier: ISC
// Test signals and whole-signal processing for the format checks: a signal is
// planar (one vector per channel) and processed block by block through an
// instance, with the block lengths given as a repeating pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "FormatUnderTest.h"

namespace vodrin::formats {

using Planar = std::vector<std::vector<float>>;

// Reproducible noise at about -6 dBFS with a few full-scale impulses.
Planar testSignal(int channels, int frames, uint32_t seed = 1);

// Runs signal through instance in blocks whose lengths repeat pattern
// (each at least 0); answers the output. inPlace processes in the input buffers.
Planar processInBlocks(FormatInstance& instance, const Planar& signal,
                       const std::vector<int>& pattern, bool inPlace = false);

// The first position where two signals differ, or -1 when they are equal bit for bit.
long firstDifference(const Planar& a, const Planar& b);

bool allFinite(const Planar& signal);

// The effect's "Pmtr" chunk within a format's state: a tagged chunk to its
// stated length (VST3 keeps the bypass in a trailer after it), anything else
// as it is.
std::vector<uint8_t> stateChunk(const std::vector<uint8_t>& state);

}  // namespace vodrin::formats
