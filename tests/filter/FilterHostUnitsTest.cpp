// SPDX-License-Identifier: ISC
// The filter's parameters in host units: the tilt in signed dB and the corner
// in Hz, at the table's entries (whose dB values the filter is designed to),
// and back to the same normalised float.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FilterHostUnits.h"

namespace {

struct EntryCase {
    int step;  // parameter value step / 11
    double decibels;
    double hertz;
};

// The design values: lifts of 1, 2, 3, 4.5 and 6 dB either side of flat, a
// first-order shelf of gain 2 at the ends; the corners of the frequency table.
const double END_DB = 20.0 * std::log10(2.0);
const EntryCase ENTRIES[] = {
    {0, -END_DB, 26}, {1, -6.0, 28},  {2, -4.5, 36},   {3, -3.0, 52},
    {4, -2.0, 90},    {5, -1.0, 200}, {6, 1.0, 260},   {7, 2.0, 340},
    {8, 3.0, 450},    {9, 4.5, 700},  {10, 6.0, 1300}, {11, END_DB, 2200},
};

class FilterHostUnitsEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FilterHostUnitsEntry, GainEntryReadsItsDesignDecibels) {
    const float p = static_cast<float>(GetParam().step / 11.0);
    EXPECT_NEAR(FilterHostUnits::gainToHost(p), GetParam().decibels, 1e-5);
}

TEST_P(FilterHostUnitsEntry, FrequencyEntryReadsItsTableHertz) {
    const float p = static_cast<float>(GetParam().step / 11.0);
    EXPECT_NEAR(FilterHostUnits::frequencyToHost(p), GetParam().hertz, 1e-3);
}

TEST_P(FilterHostUnitsEntry, BothComeBackToTheSameFloat) {
    const float p = static_cast<float>(GetParam().step / 11.0);
    EXPECT_EQ(FilterHostUnits::gainToNormalised(FilterHostUnits::gainToHost(p)), p);
    EXPECT_EQ(FilterHostUnits::frequencyToNormalised(FilterHostUnits::frequencyToHost(p)), p);
}

INSTANTIATE_TEST_SUITE_P(TableEntries, FilterHostUnitsEntry, ::testing::ValuesIn(ENTRIES));

TEST(FilterHostUnits, DefaultsAreFlatAnd230Hz) {
    EXPECT_EQ(FilterHostUnits::gainToHost(0.5f), 0.0);
    EXPECT_EQ(FilterHostUnits::frequencyToHost(0.5f), 230.0);
    EXPECT_EQ(FilterHostUnits::gainToNormalised(0.0), 0.5f);
    EXPECT_EQ(FilterHostUnits::frequencyToNormalised(230.0), 0.5f);
}

// A control port holds floats: the ends rounded to float are still the ends.
TEST(FilterHostUnits, EndsRoundedToFloatAreTheEnds) {
    const float low = static_cast<float>(FilterHostUnits::gainToHost(0.0f));
    const float high = static_cast<float>(FilterHostUnits::gainToHost(1.0f));
    const float lowest = static_cast<float>(FilterHostUnits::frequencyToHost(0.0f));
    const float highest = static_cast<float>(FilterHostUnits::frequencyToHost(1.0f));
    const float ends[4] = {FilterHostUnits::gainToNormalised(low),
                           FilterHostUnits::gainToNormalised(high),
                           FilterHostUnits::frequencyToNormalised(lowest),
                           FilterHostUnits::frequencyToNormalised(highest)};
    const float expected[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_TRUE(std::equal(ends, ends + 4, expected))
        << ends[0] << " " << ends[1] << " " << ends[2] << " " << ends[3];
}

// Host values a host might send beyond the declared range, or not a number.
struct OutsideCase {
    double hostValue;
    float gain;
    float frequency;
};
const OutsideCase OUTSIDE[] = {
    {-1e9, 0.0f, 0.0f},     {1e9, 1.0f, 1.0f}, {-INFINITY, 0.0f, 0.0f},
    {INFINITY, 1.0f, 1.0f}, {NAN, 0.5f, 0.5f},
};

class FilterHostUnitsOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(FilterHostUnitsOutside, ClampsToTheEndsAndNaNToTheDefault) {
    EXPECT_EQ(FilterHostUnits::gainToNormalised(GetParam().hostValue), GetParam().gain);
    EXPECT_EQ(FilterHostUnits::frequencyToNormalised(GetParam().hostValue), GetParam().frequency);
}

INSTANTIATE_TEST_SUITE_P(Values, FilterHostUnitsOutside, ::testing::ValuesIn(OUTSIDE));

// Across the whole range, a float host value (as a control port carries it)
// goes back to a normalised value whose host value is that port value's
// nearest, and the mapping never runs backwards.
TEST(FilterHostUnits, PortFloatsComeBackWhereTheyCanBeToldApart) {
    float previousGain = -1.0f;
    for (int k = 0; k <= 4400; ++k) {
        const float p = static_cast<float>(k / 4400.0);
        const float port = static_cast<float>(FilterHostUnits::gainToHost(p));
        const float back = FilterHostUnits::gainToNormalised(port);
        ASSERT_NEAR(static_cast<float>(FilterHostUnits::gainToHost(back)), port, 1e-6f) << k;
        ASSERT_GE(back, previousGain) << k;
        previousGain = back;
        const float hertz = static_cast<float>(FilterHostUnits::frequencyToHost(p));
        const float hertzBack = FilterHostUnits::frequencyToNormalised(hertz);
        ASSERT_NEAR(static_cast<float>(FilterHostUnits::frequencyToHost(hertzBack)), hertz, 1e-4f)
            << k;
    }
}

}  // namespace
