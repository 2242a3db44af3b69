// SPDX-License-Identifier: ISC
// Arithmetic shared by the film-strip controls: which picture a value shows
// and how far a wheel step moves the value.
#pragma once

#include <cstdint>

// The nearest of count pictures for a value in [0, 1]: the integer part of
// (count - 1) * value + 0.5 in single precision. A value outside the range
// (or NaN) would name a picture outside the strip, so the index is held to
// 0 ... count - 1.
inline int32_t qn_filmStripIndex(float value, int32_t count) {
    if (count <= 1) return 0;
    const float position = static_cast<float>(count - 1) * value + 0.5f;
    if (!(position >= 0.0f)) return 0;
    if (position >= static_cast<float>(count)) return count - 1;
    return static_cast<int32_t>(position);
}

// Value units per wheel unit: 3.5 % of a 0-to-1 range, a quarter of that with Shift.
constexpr float QN_WHEEL_STEP = 0.035f;
constexpr float QN_WHEEL_FINE_STEP = 0.00875f;
