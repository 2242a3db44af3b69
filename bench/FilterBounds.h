// SPDX-License-Identifier: ISC
// Lower bounds of the filter's wet path on this processor, measured with the
// same operations the kernel performs, per stereo frame.
#pragma once

#include <cstdint>

namespace FilterBounds {

// The serial chain alone: the input low-pass and, per phase, the section and
// the tilt, both channels in one register; the dot products come ready-made.
double chainNanoseconds(int32_t factor);

// The dot products alone (33 taps per phase and channel, summed lane by
// lane in the kernel's order) with 256-bit lanes; 0 where AVX2 is missing.
double dotNanoseconds(int32_t factor);

}  // namespace FilterBounds
