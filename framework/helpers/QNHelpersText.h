// SPDX-License-Identifier: ISC
// QNHelpers text and value conversion: numbers to fixed-length texts, typed
// text back to numbers, and plain values to and from the normalised
// parameter range.
#pragma once

#include <cstdint>

namespace QNHelpers {

// Fixed-point text with the given number of decimals (at most 7 shown),
// rounded half up; "oo", "+oo" or "-oo" beyond 7 integer digits.
void float2string(float value, char* text, int32_t length, bool showPlus, int32_t decimals);

// A linear gain as decibels; "-oo" at or below 0.000001.
void dB2string(float value, char* text, int32_t length, bool showPlus, int32_t decimals);

// An integer, through float2string with no decimals.
void long2string(int32_t value, char* text, int32_t length, bool showPlus);

// Parses a typed number: digits, "." or "," as the point, "-" anywhere makes
// it negative, and with allowSuffix "k" (x1000) and "m" (x0.001).
float string2float(const char* text, bool allowSuffix);

// A plain value in [minimum, maximum] to the normalised range [0, 1].
float float2param(float value, float minimum, float maximum, bool logarithmic);

// A normalised value back to [minimum, maximum].
float param2float(float parameter, float minimum, float maximum, bool logarithmic);

}  // namespace QNHelpers
