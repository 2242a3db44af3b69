// SPDX-License-Identifier: ISC
// The variant-picking copy and the composition of value and unit texts.
#include <gtest/gtest.h>

#include <string>

#include "RecordingEffect.h"

namespace {

// Pins how qn_strncpy picks among variants separated by line feeds, and how QNEffect joins a value
// text and a unit text. Buffers are first filled with FILL, a character that none of the texts
// contains, so a byte still holding it was not written and a zero was. The composition tests set
// valueText and unitText on a RecordingEffect and then read the joined text through the parameter
// and meter calls. The last test asks a bare QNEffect instead, to see the answers without
// overrides.
constexpr char FILL = 'X';

// length is the last index that may be written, not the buffer size, so a buffer needs length + 1
// bytes. offset counts within length: at length 5 and offset 2 there is room for three characters,
// so "cdefg" after "ab" ends as "abcde".
struct CopyCase {
    const char* text;
    uint32_t length;
    uint32_t offset;
    const char* prefix;  // what the buffer holds before offset
    const char* expected;
};

class StrncpyCases : public ::testing::TestWithParam<CopyCase> {};

TEST_P(StrncpyCases, CopiesFittingVariantAndZeroFillsThroughLength) {
    const CopyCase c = GetParam();
    // Must hold index length + 1 for the check at the end; the longest case, 63, reads up to index
    // 64.
    char buffer[80];
    std::memset(buffer, FILL, sizeof buffer);
    // The prefix goes in without its terminator, so the comparison with expected succeeds only if
    // the copy starts right at offset.
    std::memcpy(buffer, c.prefix, std::strlen(c.prefix));
    EXPECT_EQ(qn_strncpy(buffer, c.text, c.length, c.offset), buffer);
    EXPECT_STREQ(buffer, c.expected);
    // Runs from the end of the text through length itself. "EQ Gain" at length 8 must leave zeros
    // at 7 and 8, so one terminator alone would not pass.
    for (uint32_t i = static_cast<uint32_t>(std::strlen(c.expected)); i <= c.length; ++i) {
        EXPECT_EQ(buffer[i], '\0') << i;
    }
    EXPECT_EQ(buffer[c.length + 1], FILL);  // nothing past destination[length]
}

// A variant fits when its character count is at most length - offset. "EQ Gain" has 7 characters,
// so it is taken at 7 and gives way to "EQ G" at 6. When several fit, the first wins: "x\ny" with
// room for four gives "x".
INSTANTIATE_TEST_SUITE_P(
    EffectVariants, StrncpyCases,
    ::testing::Values(CopyCase{"EQ Gain\nEQ G\nEQG", 8, 0, "", "EQ Gain"},
                      CopyCase{"EQ Gain\nEQ G\nEQG", 7, 0, "", "EQ Gain"},
                      CopyCase{"EQ Gain\nEQ G\nEQG", 6, 0, "", "EQ G"},
                      CopyCase{"EQ Gain\nEQ G\nEQG", 4, 0, "", "EQ G"},
                      CopyCase{"EQ Gain\nEQ G\nEQG", 3, 0, "", "EQG"},
                      CopyCase{"EQ Gain\nEQ G\nEQG", 2, 0, "", "EQ"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 63, 0, "", "EQ Freq x10"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 10, 0, "", "EQ x10"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 8, 0, "", "EQ x10"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 6, 0, "", "EQ x10"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 5, 0, "", "x10"},
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 3, 0, "", "x10"},
                      // Nothing fits: the last variant, cut.
                      CopyCase{"EQ Freq x10\nEQ x10\nx10", 2, 0, "", "x1"},
                      CopyCase{"Active\nAct", 8, 0, "", "Active"},
                      CopyCase{"Active\nAct", 6, 0, "", "Active"},
                      CopyCase{"Active\nAct", 5, 0, "", "Act"},
                      CopyCase{"Active\nAct", 3, 0, "", "Act"},
                      // A trailing line feed gives an empty last variant.
                      CopyCase{"long\n", 2, 0, "", ""}, CopyCase{"cde", 5, 2, "ab", "abcde"},
                      CopyCase{"cdefg", 5, 2, "ab", "abcde"}, CopyCase{"anything", 0, 0, "", ""},
                      CopyCase{"anything", 4, 4, "abcd", "abcd"}, CopyCase{"", 6, 0, "", ""},
                      CopyCase{"x\ny", 7, 3, "abc", "abcx"}));

TEST(EffectText, OffsetBeyondLengthWritesOnlyTheTerminator) {
    char buffer[8];
    std::memset(buffer, FILL, sizeof buffer);
    // Offset 6 lies past length 4. Computed in uint32_t, 4 - 6 would wrap to 4294967294 characters
    // of room, so this order needs its own handling: a zero at index 4 and nothing at the offset.
    qn_strncpy(buffer, "abc", 4, 6);
    EXPECT_EQ(buffer[4], '\0');
    EXPECT_EQ(buffer[5], FILL);
    EXPECT_EQ(buffer[0], FILL);
}

struct ComposeCase {
    const char* value;  // null: the effect cannot format the value
    const char* unit;
    int32_t length;
    const char* expected;
};

class ValueUnitCases : public ::testing::TestWithParam<ComposeCase> {};

// The parameter and meter calls get the same pieces and must build the same text, so a change to
// one composition has to be matched in the other.
TEST_P(ValueUnitCases, AppendsUnitOnlyWhenItFitsWhole) {
    const ComposeCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.valueText = c.value;
    effect.unitText = c.unit;
    // 300 bytes leave room for the longest case, 255, and the untouched byte at 256.
    char parameterText[300], meterText[300];
    std::memset(parameterText, FILL, sizeof parameterText);
    std::memset(meterText, FILL, sizeof meterText);
    effect.getParameterValueUnitString(0, parameterText, c.length);
    effect.getMeterValueUnitString(0, meterText, c.length);
    EXPECT_STREQ(parameterText, c.expected);
    EXPECT_STREQ(meterText, c.expected);
    EXPECT_EQ(parameterText[c.length], '\0');
    EXPECT_EQ(parameterText[c.length + 1], FILL);
}

// The unit is added when value, one space and unit together are at most length: "-12.5 dB" is 8
// and fits 8, "1000.0 Hz" is 9 and does not. An empty unit adds no space, while an empty or
// refused value still gets " dB". A shorter unit variant does not rescue the unit: "On Hz" would
// fill length 5 exactly, yet "On" is expected.
INSTANTIATE_TEST_SUITE_P(EffectTexts, ValueUnitCases,
                         ::testing::Values(ComposeCase{"-12.5", "dB", 8, "-12.5 dB"},
                                           ComposeCase{"1000.0", "Hz", 8, "1000.0"},
                                           ComposeCase{"1000.0", "Hz", 9, "1000.0 Hz"},
                                           ComposeCase{"0.5", "", 8, "0.5"},
                                           ComposeCase{"", "dB", 8, " dB"},
                                           ComposeCase{nullptr, "dB", 8, " dB"},
                                           ComposeCase{"1234567", "x", 8, "1234567"},
                                           ComposeCase{"12345678", "x", 8, "12345678"},
                                           ComposeCase{"123456", "x", 8, "123456 x"},
                                           ComposeCase{"On", "Hertz\nHz", 5, "On"},
                                           ComposeCase{"0.0", "dB", 255, "0.0 dB"}));

TEST(EffectText, FromValueVariantsAnswerFalseWhenValueIsRefused) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.unitText = "dB";
    char text[16];
    std::memset(text, FILL, sizeof text);
    // valueText is still null here, so formatting is refused, and the unit must not reach the
    // buffer on its own either.
    EXPECT_FALSE(effect.getParameterValueUnitStringFromValue(0, text, 8, 0.5f));
    EXPECT_FALSE(effect.getMeterValueUnitStringFromValue(0, text, 8, 0.5f));
    EXPECT_EQ(text[0], FILL);  // nothing written
    effect.valueText = "-3.0";
    EXPECT_TRUE(effect.getParameterValueUnitStringFromValue(0, text, 8, 0.5f));
    EXPECT_STREQ(text, "-3.0 dB");
    // Length 4 holds just "-3.0", so the unit is dropped. The buffer still has "-3.0 dB" from the
    // call before, so the match also shows that a new terminator was written at index 4.
    EXPECT_TRUE(effect.getMeterValueUnitStringFromValue(0, text, 4, 0.5f));
    EXPECT_STREQ(text, "-3.0");
}

TEST(EffectText, BaseTextsAreEmptyAndBaseRefusesToFormat) {
    QNEffect effect(2, 0, 1, 2, 1, 1);
    effect.init();
    using TextOperation = void (QNEffect::*)(int32_t, char*, int32_t);
    // All nine share one signature, which lets a single loop cover them. Calls through member
    // pointers still dispatch virtually; the base versions answer because the object is a plain
    // QNEffect.
    const TextOperation operations[] = {
        &QNEffect::getParameterNameString,  &QNEffect::getParameterUnitString,
        &QNEffect::getParameterValueString, &QNEffect::getParameterValueUnitString,
        &QNEffect::getMeterNameString,      &QNEffect::getMeterUnitString,
        &QNEffect::getMeterValueString,     &QNEffect::getMeterValueUnitString,
        &QNEffect::getClipNameString};
    for (TextOperation operation : operations) {
        // Twelve bytes for length 10: indexes 0 to 10 must become zero and index 11 must keep
        // FILL.
        char text[12];
        std::memset(text, FILL, sizeof text);
        (effect.*operation)(0, text, 10);
        for (int i = 0; i <= 10; ++i) ASSERT_EQ(text[i], '\0') << i;
        EXPECT_EQ(text[11], FILL);
    }
    char text[12];
    std::memset(text, FILL, sizeof text);
    EXPECT_FALSE(effect.getParameterValueStringFromValue(0, text, 10, 0.5f));
    EXPECT_FALSE(effect.getMeterValueStringFromValue(0, text, 10, 0.5f));
    EXPECT_EQ(text[0], FILL);
}

}  // namespace
