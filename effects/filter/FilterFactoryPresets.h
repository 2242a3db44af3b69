// SPDX-License-Identifier: ISC
// The filter's factory presets, as normalised parameter values in index order
// ("EQ Gain", "EQ Freq", "EQ Freq x10", "Active"). Each tilt and corner is one
// of the effect's table entries, so a host's units show it as a round number.
#pragma once

#include <cstdint>

struct FilterFactoryPreset {
    const char* name;
    float values[4];
};

namespace FilterFactoryPresets {

constexpr int32_t COUNT = 4;
// "Flat", "Warm", "Bright", "Air".
const FilterFactoryPreset* presets();

}  // namespace FilterFactoryPresets
