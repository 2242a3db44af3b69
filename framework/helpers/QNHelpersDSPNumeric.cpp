// SPDX-License-Identifier: ISC
// Inverse table lookup and the 24-bit fixed-point word of a signal processor.
#include "QNHelpersDSP.h"

#include <cmath>

namespace QNHelpers {

namespace {

constexpr int32_t WORD_MAX = 8388607;     // 0x7FFFFF
constexpr int32_t WORD_MIN = -8388608;    // 0xFF800000 as 32 bits
constexpr double WORD_SCALE = 8388608.0;  // 2^23

// 2^exponent in double; the exponent is held in a range where ldexp already
// gives 0 or infinity, so that no integer arithmetic can overflow.
double powerOfTwo(int64_t exponent) {
    if (exponent > 4096) {
        exponent = 4096;
    } else if (exponent < -4096) {
        exponent = -4096;
    }
    return std::ldexp(1.0, static_cast<int>(exponent));
}

}  // namespace

double inverseLookupTable(const double* table, int32_t count, double x) {
    if (count < 1) {
        return 0.0;
    }
    const int32_t last = count - 1;
    if (table[last] >= table[0]) {
        // Ascending: the largest i whose entry x has reached.
        if (x >= table[last]) {
            return 1.0;
        }
        for (int32_t i = count - 2; i >= 0; --i) {
            if (x >= table[i]) {
                const double d = table[i + 1] - table[i];
                if (d > 0.0) {
                    return (i + (x - table[i]) / d) / last;
                }
                return static_cast<double>(i) / last;
            }
        }
        return 0.0;
    }
    // Descending: the smallest j whose entry x has reached.
    if (x >= table[0]) {
        return 0.0;
    }
    for (int32_t j = 1; j <= last; ++j) {
        if (x >= table[j]) {
            const double d = table[j - 1] - table[j];
            if (d > 0.0) {
                return (j - (x - table[j]) / d) / last;
            }
            return static_cast<double>(j) / last;
        }
    }
    return 1.0;
}

double dsp2double(int32_t word, int32_t power) {
    // Bit 23 becomes the sign bit; the top byte falls off.
    const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(word) << 8);
    return static_cast<double>(shifted) / powerOfTwo(31 - static_cast<int64_t>(power));
}

int32_t double2dsp(double x, int32_t power) {
    const double y = x / powerOfTwo(power);
    if (y >= 1.0) {
        return WORD_MAX;
    }
    if (y <= -1.0) {
        return WORD_MIN;
    }
    if (std::isnan(y)) {
        return 0;  // no meaningful word; converting NaN to an integer is undefined
    }
    return static_cast<int32_t>(y * WORD_SCALE);  // truncates toward zero
}

}  // namespace QNHelpers
