// SPDX-License-Identifier: ISC
// The filter's parameters in the units a host shows on its own controls (the
// plain values of its parameter model): "EQ Gain" as the signed lift in dB of
// the end that rises (negative lifts the lows), "EQ Freq" in Hz as its value
// text reads. Both follow the effect's own
// lookup tables, so a host value and the normalised value it stands for give
// the same sound; converting a normalised value to the host's and back gives
// the same float wherever the host's float can tell neighbouring values apart
// (the ends, the default and every table entry among them).
#pragma once

#include <cstdint>

namespace FilterHostUnits {

// Signed lift in dB: 20*log10(1 + |g|), negative when g lifts the lows.
double gainToHost(float normalised);
float gainToNormalised(double decibels);

// The corner as "EQ Freq" reads it, 26 to 2200 Hz.
double frequencyToHost(float normalised);
float frequencyToNormalised(double hertz);

}  // namespace FilterHostUnits
