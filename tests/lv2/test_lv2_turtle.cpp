// SPDX-License-Identifier: ISC
// The pieces the bundle's Turtle data is written with: numbers that read back
// as the same float, string literals, port symbols and URI parts from names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LV2PortLayout.h"
#include "LV2Turtle.h"
#include "LV2Uris.h"

namespace {

class TurtleNumber : public ::testing::TestWithParam<float> {};

// Turtle reads "6.02059984" as a decimal and "1e-07" as a double; either
// parses back to the very float written, and an integer gets a decimal point
// (so that it is not read as xsd:integer).
TEST_P(TurtleNumber, ReadsBackAsTheSameFloatAndIsNoInteger) {
    const std::string text = turtleNumber(GetParam());
    const float back = std::strtof(text.c_str(), nullptr);
    EXPECT_TRUE(back == GetParam() && text.find_first_of(".e") != std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, TurtleNumber,
                         ::testing::Values(0.0f, 1.0f, 16.0f, 230.0f, 2200.0f, -6.0205999f,
                                           6.0205999f, 0.1f, 1e-7f, 123456789.0f, -0.5f));

struct TextCase {
    const char* given;
    const char* expected;
};

class TurtleString : public ::testing::TestWithParam<TextCase> {};

TEST_P(TurtleString, QuotesAndEscapes) {
    EXPECT_EQ(turtleString(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TurtleString,
                         ::testing::Values(TextCase{"EQ Gain", "\"EQ Gain\""},
                                           TextCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
                                           TextCase{"back\\slash", "\"back\\\\slash\""},
                                           TextCase{"two\nlines", "\"two\\nlines\""}));

class PortSymbol : public ::testing::TestWithParam<TextCase> {};

// Port symbols are C identifiers that stay the same as long as the names do.
TEST_P(PortSymbol, ComesFromTheLongestName) {
    EXPECT_EQ(lv2SymbolFromName(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, PortSymbol,
                         ::testing::Values(TextCase{"EQ Gain", "eq_gain"},
                                           TextCase{"EQ Freq x10", "eq_freq_x10"},
                                           TextCase{"Active\nAct", "active"},
                                           TextCase{"  Dry/Wet %", "dry_wet"},
                                           TextCase{"10 dB Pad", "p10_db_pad"}, TextCase{"", "p"}));

class UriPart : public ::testing::TestWithParam<TextCase> {};

TEST_P(UriPart, IsLowerCaseWithHyphens) {
    EXPECT_EQ(lv2UriPart(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, UriPart,
                         ::testing::Values(TextCase{"vodrin filter", "vodrin-filter"},
                                           TextCase{"Warm", "warm"},
                                           TextCase{"  Air & Space ", "air-space"}));

TEST(Lv2Uris, ComeFromTheEffectsIdentity) {
    const std::string uris[4] = {lv2PluginUri(), lv2UiUri(), lv2StateUri(), lv2PresetUri("Bright")};
    const std::string expected[4] = {"urn:zorvan:vodrin-filter", "urn:zorvan:vodrin-filter#ui",
                                     "urn:zorvan:vodrin-filter#state",
                                     "urn:zorvan:vodrin-filter#preset-bright"};
    EXPECT_TRUE(std::equal(uris, uris + 4, expected)) << uris[0] << " " << uris[3];
}

}  // namespace
