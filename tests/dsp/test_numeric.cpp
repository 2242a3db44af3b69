// SPDX-License-Identifier: ISC
// Inverse table lookup and the 24-bit fixed-point conversions.
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace QNHelpers;

namespace {

// Checks the inverse table lookup and the conversions between doubles and signed 24-bit words,
// mostly through tables of cases fed to one-line tests. Lookup positions run from 0 to 1, that is,
// index divided by the last index, for rising and falling tables alike. A word stands for word /
// 2^23 * 2^power, and double2dsp goes the other way with truncation and limits. The last test
// joins both conversions and compares the result with the truncation worked out in doubles.
struct LookupCase {
    std::vector<double> table;
    double x;
    double expected;
};

class InverseLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(InverseLookup, FindsThePosition) {
    const LookupCase& c = GetParam();
    // Positions such as 5/6 have no exact double, so a few units in the last place are allowed.
    EXPECT_DOUBLE_EQ(inverseLookupTable(c.table.data(), static_cast<int32_t>(c.table.size()), c.x),
                     c.expected)
        << "x " << c.x;
}

// In {0, 10, 20, 40}, 30 lies halfway between entries 2 and 3, so the answer is 2.5 / 3 = 5/6. In
// the falling table, 15 lies halfway between entries 1 and 2, which gives 1.5 / 3. Values beyond
// either end answer the position of that end.
INSTANTIATE_TEST_SUITE_P(
    Tables, InverseLookup,
    ::testing::Values(
        LookupCase{{0, 10, 20, 40}, 30, 5.0 / 6.0}, LookupCase{{0, 10, 20, 40}, 40, 1.0},
        LookupCase{{0, 10, 20, 40}, 1e9, 1.0}, LookupCase{{0, 10, 20, 40}, 0, 0.0},
        LookupCase{{0, 10, 20, 40}, -1, 0.0}, LookupCase{{0, 10, 20, 40}, 5, 1.0 / 6.0},
        LookupCase{{40, 20, 10, 0}, 30, 1.0 / 6.0}, LookupCase{{40, 20, 10, 0}, 40, 0.0},
        LookupCase{{40, 20, 10, 0}, 50, 0.0}, LookupCase{{40, 20, 10, 0}, -1, 1.0},
        LookupCase{{40, 20, 10, 0}, 0, 1.0}, LookupCase{{40, 20, 10, 0}, 15, 1.5 / 3.0},
        // Flat stretches: ascending answers its last position, descending its first.
        LookupCase{{0, 10, 10, 20}, 10, 2.0 / 3.0}, LookupCase{{20, 10, 10, 0}, 10, 1.0 / 3.0},
        // One entry: at or above it 1, below it 0.
        LookupCase{{5}, 5, 1.0}, LookupCase{{5}, 4, 0.0},
        // NaN: ascending answers 0, descending 1.
        LookupCase{{0, 1, 2}, std::nan(""), 0.0}, LookupCase{{2, 1, 0}, std::nan(""), 1.0}));

TEST(InverseLookup, IsTheInverseOfLinearInterpolation) {
    // Uneven steps, so an answer taken from the value range alone would be wrong.
    const std::vector<double> table{-3.0, -1.0, 0.5, 4.0, 4.5};
    const double last = static_cast<double>(table.size() - 1);
    for (double position : {0.05, 0.3, 0.5, 0.62, 0.99}) {
        const double scaled = position * last;
        // For 0.62 the scaled position is 2.48, so i is 2 and x is 0.5 + 3.5 * 0.48 = 2.18. The
        // positions stay below 1, which keeps i + 1 inside the table.
        const int i = static_cast<int>(scaled);
        const double x = table[i] + (table[i + 1] - table[i]) * (scaled - i);
        EXPECT_NEAR(inverseLookupTable(table.data(), 5, x), position, 1e-12);
    }
}

TEST(InverseLookup, EmptyCountsDoNotReadTheTable) {
    // The null pointer makes any read of the table fail.
    EXPECT_EQ(inverseLookupTable(nullptr, 0, 1.0), 0.0);
    EXPECT_EQ(inverseLookupTable(nullptr, -5, 1.0), 0.0);
}

struct ToDoubleCase {
    int32_t word, power;
    double expected;
};

class DspToDouble : public ::testing::TestWithParam<ToDoubleCase> {};

TEST_P(DspToDouble, ReadsTheWord) {
    EXPECT_EQ(dsp2double(GetParam().word, GetParam().power), GetParam().expected);
}

// Bit 23 is the sign: 0xC00000 is 12582912 - 16777216 = -4194304, and divided by 2^23 that is
// -0.5. The power then scales it, so 0x400000 with -3 is 0.5 / 8 = 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Words, DspToDouble,
    ::testing::Values(ToDoubleCase{0x800000, 0, -1.0},
                      ToDoubleCase{0x7FFFFF, 0, 1.0 - std::ldexp(1.0, -23)},
                      ToDoubleCase{0xC00000, 0, -0.5},
                      ToDoubleCase{static_cast<int32_t>(0xFF400000u), 0, 0.5},  // top byte ignored
                      ToDoubleCase{0x400000, 0, 0.5}, ToDoubleCase{0x400000, 1, 1.0},
                      ToDoubleCase{0x400000, -3, 0.0625}, ToDoubleCase{1, 0, std::ldexp(1.0, -23)},
                      ToDoubleCase{0, 5, 0.0},
                      // Extreme powers overflow to infinity or vanish, without integer overflow.
                      ToDoubleCase{0x400000, INT32_MAX, INFINITY},
                      ToDoubleCase{0x400000, INT32_MIN, 0.0}));

struct ToWordCase {
    double x;
    int32_t power, expected;
};

class DoubleToDsp : public ::testing::TestWithParam<ToWordCase> {};

TEST_P(DoubleToDsp, TruncatesAndLimits) {
    EXPECT_EQ(double2dsp(GetParam().x, GetParam().power), GetParam().expected) << GetParam().x;
}

// 0.75 with power 1 is 0.75 / 2 * 2^23 = 3145728. Full scale 1.0 would need 8388608, one more than
// the largest word, so it is limited to 8388607, while -1.0 fits exactly. Negative results come
// sign-extended to 32 bits, and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Values, DoubleToDsp,
    ::testing::Values(ToWordCase{0.5, 0, 4194304},
                      ToWordCase{-0.5, 0, static_cast<int32_t>(0xFFC00000u)},
                      ToWordCase{-1.0, 0, -8388608},
                      ToWordCase{-1.0 + std::ldexp(1.0, -24), 0, -8388607}, ToWordCase{1e-8, 0, 0},
                      ToWordCase{-1e-8, 0, 0}, ToWordCase{1.0, 0, 8388607},
                      ToWordCase{1e300, 0, 8388607}, ToWordCase{-INFINITY, 0, -8388608},
                      ToWordCase{2.0, 1, 8388607}, ToWordCase{-3.0, 1, -8388608},
                      ToWordCase{0.75, 1, 3145728}, ToWordCase{std::nan(""), 0, 0},
                      ToWordCase{0.5, INT32_MAX, 0}, ToWordCase{0.5, INT32_MIN, 8388607}));

TEST(FixedPoint, RoundTripCutsTowardZero) {
    for (int32_t power : {0, 2, -4}) {
        // The value of the word's lowest bit at this power.
        const double step = std::ldexp(1.0, power - 23);
        for (double x : {0.3, -0.3, 0.987654321, -0.000123, 0.5}) {
            // Scaling x along with the power keeps it inside the word's range, so the limits play
            // no part here.
            const double scaled = std::ldexp(x, power);
            const double back = dsp2double(double2dsp(scaled, power), power);
            // The step is a power of two, so the division and the multiplication are exact and
            // equality can be demanded. With power 0, -0.3 is -2516582.4 steps and must come back
            // as -2516582, not -2516583.
            EXPECT_EQ(back, std::trunc(scaled / step) * step)
                << "x " << scaled << " power " << power;
        }
    }
}

}  // namespace
