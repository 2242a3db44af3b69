// SPDX-License-Identifier: ISC
#include "FilterFactoryPresets.h"

namespace FilterFactoryPresets {

namespace {

// Table entry k of the 11 steps of a parameter's range.
constexpr float entry(int k) {
    return static_cast<float>(k) / 11.0f;
}

}  // namespace

const FilterFactoryPreset* presets() {
    static const FilterFactoryPreset PRESETS[COUNT] = {
        // The defaults: no tilt.
        {"Flat", {0.5f, 0.5f, 0.0f, 1.0f}},
        // Lows up and highs down by 3 dB about a corner near 300 Hz (table 200 Hz).
        {"Warm", {entry(3), entry(5), 0.0f, 1.0f}},
        // Highs up by 3 dB about a corner near 700 Hz (table 450 Hz).
        {"Bright", {entry(8), entry(8), 0.0f, 1.0f}},
        // Only the top lifted, by 2 dB about a corner near 5 kHz (table 340 Hz, x10).
        {"Air", {entry(7), entry(7), 1.0f, 1.0f}},
    };
    return PRESETS;
}

}  // namespace FilterFactoryPresets
