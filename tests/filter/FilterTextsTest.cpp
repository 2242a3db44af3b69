// SPDX-License-Identifier: ISC
// The filter's parameter names, units and value texts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FilterTestSupport.h"

namespace {

// The buffer must hold length + 1 characters, so length may be at most 63. The zero is checked at
// index length itself, not merely at the end of the name: "EQ G" read with length 6 ends at index
// 4, yet index 6 must be zero too, where the fill had put an x.
std::string nameOf(VodrinFilter& filter, int32_t index, int32_t length) {
    char text[64];
    std::memset(text, 'x', sizeof text);
    filter.getParameterNameString(index, text, length);
    EXPECT_EQ(text[length], '\0');
    return text;
}

// Reads the text of the value the filter holds now, within 8 characters; the ninth place is for
// the terminator. Thanks to the x fill, an empty result can only come from a zero the call itself
// wrote, which the checks for an unknown index rely on.
std::string valueOf(VodrinFilter& filter, int32_t index) {
    char text[9];
    std::memset(text, 'x', sizeof text);
    filter.getParameterValueString(index, text, 8);
    return text;
}

std::string unitOf(VodrinFilter& filter, int32_t index) {
    char text[9];
    std::memset(text, 'x', sizeof text);
    filter.getParameterUnitString(index, text, 8);
    return text;
}

// One request for a name: length counts the characters allowed without the terminator, and
// expected is the variant that must come back.
struct NameRow {
    int32_t index;
    int32_t length;
    const char* expected;
};

// Readable, stable test names in listings.
void PrintTo(const NameRow& r, std::ostream* os) {
    *os << r.index << " length " << r.length;
}

class FilterNames : public ::testing::TestWithParam<NameRow> {};

// A name has several spellings, and the longest one not exceeding length must be chosen whole,
// never a cut-off longer one. For index 2, length 8 is too short for the 11 characters of "EQ Freq
// x10" and gives "EQ x10"; length 4 gives "x10".
TEST_P(FilterNames, LongestVariantThatFits) {
    VodrinFilter filter(2, 2);
    EXPECT_EQ(nameOf(filter, GetParam().index, GetParam().length), GetParam().expected);
}

// Several rows allow exactly as many characters as the text has, such as length 11 for "EQ Freq
// x10" or 3 for "Act", so a limit that wrongly counted the terminator would fail. Length 6 is one
// short of "EQ Gain" and must fall back to "EQ G". Index 4 is one past the last parameter and has
// an empty name.
INSTANTIATE_TEST_SUITE_P(Lengths, FilterNames,
                         ::testing::Values(NameRow{0, 8, "EQ Gain"}, NameRow{0, 6, "EQ G"},
                                           NameRow{0, 3, "EQG"}, NameRow{1, 8, "EQ Freq"},
                                           NameRow{1, 4, "EQ F"}, NameRow{1, 3, "EQF"},
                                           NameRow{2, 11, "EQ Freq x10"}, NameRow{2, 8, "EQ x10"},
                                           NameRow{2, 6, "EQ x10"}, NameRow{2, 4, "x10"},
                                           NameRow{2, 3, "x10"}, NameRow{3, 8, "Active"},
                                           NameRow{3, 6, "Active"}, NameRow{3, 3, "Act"},
                                           NameRow{4, 8, ""}));

// Nothing is set here, so the texts show the values the constructor leaves. The two switches have
// no unit, which must read as an empty text.
TEST(FilterTexts, DefaultsReadFlatAtTheMiddleCorner) {
    VodrinFilter filter(2, 2);
    EXPECT_EQ(valueOf(filter, 0), "0.0");
    EXPECT_EQ(valueOf(filter, 1), "230.0");
    EXPECT_EQ(valueOf(filter, 2), "Off");
    EXPECT_EQ(valueOf(filter, 3), "On");
    EXPECT_EQ(unitOf(filter, 0), "dB");
    EXPECT_EQ(unitOf(filter, 1), "Hz");
    EXPECT_EQ(unitOf(filter, 2), "");
    EXPECT_EQ(unitOf(filter, 3), "");
    char text[9];
    // Value and unit are joined by one space. "230.0 Hz" is exactly 8 characters, so it fills the
    // limit and only just fits.
    filter.getParameterValueUnitString(1, text, 8);
    EXPECT_STREQ(text, "230.0 Hz");
}

// The value is the parameter's position from 0 to 1, not the quantity shown: 0.25 at index 1 must
// read "48.0".
struct ValueRow {
    int32_t index;
    float value;
    const char* expected;
};

// Readable, stable test names in listings.
void PrintTo(const ValueRow& r, std::ostream* os) {
    *os << r.index << " at " << r.value;
}

class FilterValueTexts : public ::testing::TestWithParam<ValueRow> {};

// The value goes into the filter first and the text is read back from there, so storing and
// formatting are checked together. Texts carry one decimal: a doubled amplitude is 20 log10(2) =
// 6.02 dB and reads "6.0". The switches turn on at 0.5 itself, while 0.49 is still off.
TEST_P(FilterValueTexts, TextOfTheValueInForce) {
    VodrinFilter filter(2, 2);
    filter.setParameter(GetParam().index, GetParam().value, false, true);
    EXPECT_EQ(valueOf(filter, GetParam().index), GetParam().expected);
}

// Lifts of the lows and of the highs of the same size read the same: the
// text is the gain of the lifted side, 20 log10(1 + |g|).
INSTANTIATE_TEST_SUITE_P(Values, FilterValueTexts,
                         ::testing::Values(ValueRow{0, 0.0f, "6.0"}, ValueRow{0, 1.0f, "6.0"},
                                           ValueRow{0, 6.0f / 11.0f, "1.0"},
                                           ValueRow{0, 5.0f / 11.0f, "1.0"},
                                           ValueRow{0, 3.0f / 11.0f, "3.0"},
                                           ValueRow{1, 0.0f, "26.0"}, ValueRow{1, 1.0f, "2200.0"},
                                           ValueRow{1, 0.25f, "48.0"}, ValueRow{2, 0.49f, "Off"},
                                           ValueRow{2, 0.5f, "On"}, ValueRow{3, 0.2f, "Off"},
                                           ValueRow{3, 0.7f, "On"}));

TEST(FilterTexts, FrequencyTextLeavesOutTheTenfold) {
    VodrinFilter filter(2, 2);
    // With the switch on the text must stay at "230.0" and not become "2300.0": it follows the
    // frequency parameter alone.
    filter.setParameter(2, 1.0f, false, true);
    EXPECT_EQ(valueOf(filter, 1), "230.0");
}

// Here the value is passed with the call and never set. The switches start out different, index 2
// off and index 3 on, so a text taken from the stored value instead of the passed one would be
// wrong for either.
TEST(FilterTexts, SwitchTextsForArbitraryValues) {
    VodrinFilter filter(2, 2);
    char text[9];
    for (int32_t index : {2, 3}) {
        EXPECT_TRUE(filter.getParameterValueStringFromValue(index, text, 8, 0.49f));
        EXPECT_STREQ(text, "Off");
        EXPECT_TRUE(filter.getParameterValueStringFromValue(index, text, 8, 0.5f));
        EXPECT_STREQ(text, "On");
        // A limit of 2 is just enough for "On".
        EXPECT_TRUE(filter.getParameterValueStringFromValue(index, text, 2, 1.0f));
        EXPECT_STREQ(text, "On");
    }
    // Continuous parameters and unknown indices have no text for a value.
    for (int32_t index : {0, 1, 4, -1}) {
        // Filled anew for each index, so that the x still in front afterwards shows that a call
        // returning false left the buffer alone.
        std::memset(text, 'x', sizeof text);
        EXPECT_FALSE(filter.getParameterValueStringFromValue(index, text, 8, 0.5f));
        EXPECT_EQ(text[0], 'x');
    }
}

TEST(FilterTexts, UnknownIndexGivesEmptyTexts) {
    VodrinFilter filter(2, 2);
    EXPECT_EQ(valueOf(filter, 4), "");
    EXPECT_EQ(unitOf(filter, 4), "");
    EXPECT_EQ(nameOf(filter, 4, 8), "");
}

}  // namespace
