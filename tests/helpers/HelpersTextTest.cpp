// SPDX-License-Identifier: ISC
// Number texts, parsing and the normalised range mapping, row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "QNHelpersText.h"

namespace {

// Drives the QNHelpers text and mapping functions with tables of inputs and the exact results they
// must give. The two float formatters share one row type and one helper, which passes a row to the
// formatter and also checks how it treats the buffer around the text. Integer texts and range
// mapping loop over local tables, and parsing has a parameterised suite of its own. The last test
// feeds float2param into param2float, so the pair is also checked as inverses.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// One row for either float formatter. The length is the most characters the text may have, without
// the terminator, so the buffer needs length + 1 bytes.
struct FormatCase {
    float value;
    int32_t decimals;
    bool showPlus;
    int32_t length;
    const char* expected;
};

// Takes the formatter as a function pointer, so float2string and dB2string go through the same
// buffer checks. A row's length must stay at 62 or less, because text[length + 1] is read from a
// 64-byte array.
std::string format(void (*formatter)(float, char*, int32_t, bool, int32_t), const FormatCase& c) {
    char text[64];
    // The fill makes both checks below meaningful. A zero at text[length] can only come from the
    // formatter, even when the text is shorter: "0.0" with length 8 still needs a zero at index 8,
    // and index 9 must still hold 'X'.
    std::memset(text, 'X', sizeof text);
    formatter(c.value, text, c.length, c.showPlus, c.decimals);
    EXPECT_EQ(text[c.length], '\0');
    EXPECT_EQ(text[c.length + 1], 'X') << "wrote past text[length]";
    return text;
}

class Float2StringCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Float2StringCases, FormatsFixedPoint) {
    EXPECT_EQ(format(QNHelpers::float2string, GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HelpersTextRows, Float2StringCases,
    ::testing::Values(
        FormatCase{0.0f, 1, false, 8, "0.0"}, FormatCase{0.0f, 1, true, 8, "0.0"},
        FormatCase{5.0f, 0, true, 8, "+5"}, FormatCase{-0.04f, 1, false, 8, "-0.0"},
        FormatCase{0.1f, 2, false, 8, "0.10"}, FormatCase{0.999f, 2, false, 8, "1.00"},
        FormatCase{-3.14159f, 3, true, 8, "-3.142"},
        FormatCase{12345.678f, 2, false, 8, "12345.68"}, FormatCase{0.5f, 0, false, 8, "1"},
        FormatCase{1.5f, 0, false, 8, "2"}, FormatCase{2.5f, 0, false, 8, "3"},
        FormatCase{-2.5f, 0, false, 8, "-3"}, FormatCase{9999999.0f, 0, false, 16, "9999999"},
        FormatCase{10000000.0f, 0, false, 16, "oo"}, FormatCase{10000000.0f, 0, true, 16, "+oo"},
        FormatCase{-20000000.0f, 0, false, 16, "-oo"}, FormatCase{1.99f, 2, false, 3, "1.9"},
        FormatCase{1.99f, 2, false, 2, "1"}, FormatCase{123.0f, 1, false, 4, "123"},
        FormatCase{123.0f, 1, false, 5, "123.0"}, FormatCase{1234.5f, 0, false, 3, "123"},
        FormatCase{3.14159f, 9, false, 16, "3.1415901"}, FormatCase{-0.0f, 1, true, 8, "0.0"},
        FormatCase{0.25f, 1, true, 8, "+0.3"}, FormatCase{INF, 1, false, 8, "oo"},
        FormatCase{-INF, 1, true, 8, "-oo"}, FormatCase{NaN, 1, true, 8, "+oo"},
        FormatCase{NaN, 1, false, 8, "oo"}, FormatCase{42.0f, 1, false, 0, ""}));

class DB2StringCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DB2StringCases, FormatsDecibels) {
    EXPECT_EQ(format(QNHelpers::dB2string, GetParam()), GetParam().expected);
}

// The expected texts follow 20 * log10(value): 2 gives 6.02, shown as "6.0", and 0.0000011 gives
// about -119.2. At 0.000001 and below, negative values included, the text is "-oo". NaN is "-oo"
// here too, while float2string shows it as "oo".
INSTANTIATE_TEST_SUITE_P(
    HelpersTextRows, DB2StringCases,
    ::testing::Values(FormatCase{1.0f, 1, false, 8, "0.0"}, FormatCase{2.0f, 1, false, 8, "6.0"},
                      FormatCase{2.0f, 1, true, 8, "+6.0"}, FormatCase{0.5f, 1, false, 8, "-6.0"},
                      FormatCase{10.0f, 1, false, 8, "20.0"},
                      FormatCase{0.0000011f, 1, false, 8, "-119.2"},
                      FormatCase{0.000001f, 1, true, 8, "-oo"}, FormatCase{0.0f, 1, true, 8, "-oo"},
                      FormatCase{-1.0f, 1, false, 8, "-oo"}, FormatCase{NaN, 1, false, 8, "-oo"}));

// The same limit holds as for floats: 9999999 is written out and 10000000 becomes "oo". The
// smallest int32_t is among the rows because its negation does not fit into 32 bits.
TEST(HelpersText, Long2StringFormatsIntegers) {
    const struct {
        int32_t value;
        bool showPlus;
        const char* expected;
    } cases[] = {{0, true, "0"},           {42, true, "+42"},
                 {-42, false, "-42"},      {9999999, false, "9999999"},
                 {10000000, false, "oo"},  {10000000, true, "+oo"},
                 {-10000000, true, "-oo"}, {std::numeric_limits<int32_t>::min(), false, "-oo"}};
    for (const auto& c : cases) {
        // Sixteen characters and the terminator.
        char text[17];
        QNHelpers::long2string(c.value, text, 16, c.showPlus);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

struct ParseCase {
    const char* text;
    bool allowSuffix;
    float expected;
};

class String2FloatCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(String2FloatCases, ParsesTypedNumbers) {
    const ParseCase c = GetParam();
    EXPECT_FLOAT_EQ(QNHelpers::string2float(c.text, c.allowSuffix), c.expected) << c.text;
}

// A comma counts as a decimal point, and of several points the last one wins, so "1.2.3" is 12.3.
// A minus may follow the digits. The suffixes are lower case: "1.5k" is 1500 but "1.5K" stays 1.5,
// and with allowSuffix false the k is ignored. Text without digits gives 0.
INSTANTIATE_TEST_SUITE_P(
    HelpersTextRows, String2FloatCases,
    ::testing::Values(ParseCase{"12.5", true, 12.5f}, ParseCase{"12.5", false, 12.5f},
                      ParseCase{"-3,25", false, -3.25f}, ParseCase{"1.5k", true, 1500.0f},
                      ParseCase{"1.5k", false, 1.5f}, ParseCase{"2m", true, 0.002f},
                      ParseCase{"5 ms", true, 0.005f}, ParseCase{"1.2.3", false, 12.3f},
                      ParseCase{"5-", true, -5.0f}, ParseCase{"10 dB", true, 10.0f},
                      ParseCase{"none", true, 0.0f}, ParseCase{"", false, 0.0f},
                      ParseCase{"1.5K", true, 1.5f}, ParseCase{"2M", true, 2.0f},
                      ParseCase{"7.", false, 7.0f}));

// Linear rows follow (value - minimum) / (maximum - minimum), logarithmic ones log(value /
// minimum) / log(maximum / minimum): 100 in 10..1000 is log 10 / log 100 = 0.5. Values outside the
// range land on 0 or 1. A logarithmic range with a bound at or below zero has no such ratio and
// maps to 0.
TEST(HelpersText, RangeMappingLinearAndLogarithmic) {
    const struct {
        float value, minimum, maximum;
        bool logarithmic;
        float parameter;
    } cases[] = {{5.0f, 0.0f, 10.0f, false, 0.5f},   {-1.0f, 0.0f, 10.0f, false, 0.0f},
                 {11.0f, 0.0f, 10.0f, false, 1.0f},  {100.0f, 10.0f, 1000.0f, true, 0.5f},
                 {5.0f, 10.0f, 1000.0f, true, 0.0f}, {2000.0f, 10.0f, 1000.0f, true, 1.0f},
                 {0.0f, 10.0f, 1000.0f, true, 0.0f}, {5.0f, 0.0f, 1000.0f, true, 0.0f},
                 {5.0f, 1.0f, -10.0f, true, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(QNHelpers::float2param(c.value, c.minimum, c.maximum, c.logarithmic),
                        c.parameter)
            << c.value << " " << c.minimum << " " << c.maximum;
    }
    EXPECT_FLOAT_EQ(QNHelpers::param2float(0.5f, 10.0f, 1000.0f, true), 100.0f);
    EXPECT_FLOAT_EQ(QNHelpers::param2float(0.25f, 0.0f, 8.0f, false), 2.0f);
    // Parameters outside 0..1 must give the exact bound, hence EXPECT_EQ instead of a float
    // tolerance.
    EXPECT_EQ(QNHelpers::param2float(1.5f, 0.0f, 8.0f, false), 8.0f);
    EXPECT_EQ(QNHelpers::param2float(-0.5f, 20.0f, 20000.0f, true), 20.0f);
    // With a minimum of zero or less a logarithmic range gives back its minimum, whatever the
    // parameter.
    EXPECT_EQ(QNHelpers::param2float(0.7f, 0.0f, 100.0f, true), 0.0f);
    EXPECT_EQ(QNHelpers::param2float(0.7f, -3.0f, 100.0f, true), -3.0f);
}

TEST(HelpersText, RangeMappingRoundTrips) {
    const struct {
        float minimum, maximum;
        bool logarithmic;
    } ranges[] = {{0.0f, 1.0f, false},
                  {-24.0f, 24.0f, false},
                  {20.0f, 20000.0f, true},
                  {0.001f, 10.0f, true}};
    for (const auto& r : ranges) {
        for (int k = 0; k <= 16; ++k) {
            // Seventeen evenly spaced values, both ends included. In -24..24, k = 8 gives 0. The
            // logarithmic ranges are also stepped linearly, so their parameters crowd towards 1.
            const float value = r.minimum + (r.maximum - r.minimum) * static_cast<float>(k) / 16.0f;
            const float parameter =
                QNHelpers::float2param(value, r.minimum, r.maximum, r.logarithmic);
            const float back =
                QNHelpers::param2float(parameter, r.minimum, r.maximum, r.logarithmic);
            // The tolerance is relative above 1 and absolute below it: 0.2 at 20000, but 0.00001
            // at 0.001.
            EXPECT_NEAR(back, value, 1e-5f * std::max(1.0f, std::fabs(value))) << value;
        }
    }
}

}  // namespace
