// SPDX-License-Identifier: ISC
// The filter's parameter model through the core: plain ranges and defaults,
// the bypass as one more switch, texts for any value and text read back, and
// the factory presets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FilterTables.h"
#include "QNPlugin.h"
#include "VodrinFilter.h"

namespace {

std::unique_ptr<QNPlugin> filter() {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    EXPECT_NE(plugin, nullptr);
    return plugin;
}

std::string textOf(QNPlugin& plugin, int32_t index, float value) {
    char text[64] = {};
    EXPECT_TRUE(plugin.getValueText(index, value, text, 63));
    return text;
}

TEST(PluginModel, PlainRangesAreTheUnitsAUserReads) {
    auto plugin = filter();
    struct Case {
        int32_t index;
        const char* symbol;
        double minimum, maximum, plainDefault;
        QNParameterScale scale;
    } cases[] = {
        // The tilt: 20 log10(2) dB lifted at either end, flat in the middle.
        {0, "eq_gain", -20.0 * std::log10(2.0), 20.0 * std::log10(2.0), 0.0,
         QNParameterScale::LINEAR},
        // The frequency table's ends and middle.
        {1, "eq_freq", FilterTables::frequencyTable()[0],
         FilterTables::frequencyTable()[FilterTables::ENTRIES - 1], 230.0,
         QNParameterScale::LOGARITHMIC},
        {2, "eq_freq_x10", 0.0, 1.0, 0.0, QNParameterScale::STEPPED},
        {3, "active", 0.0, 1.0, 1.0, QNParameterScale::STEPPED},
        {4, "bypass", 0.0, 1.0, 0.0, QNParameterScale::STEPPED},
    };
    ASSERT_EQ(plugin->getModelParameterCount(), 5);
    for (const auto& c : cases) {
        QNParameterInfo info;
        ASSERT_TRUE(plugin->getParameterInfo(c.index, info)) << c.index;
        EXPECT_STREQ(info.symbol, c.symbol);
        EXPECT_NEAR(info.plainMinimum, c.minimum, 1e-9) << c.symbol;
        EXPECT_NEAR(info.plainMaximum, c.maximum, 1e-9) << c.symbol;
        EXPECT_NEAR(info.plainDefault, c.plainDefault, 1e-9) << c.symbol;
        EXPECT_EQ(info.scale, c.scale) << c.symbol;
        // The default comes back to the effect's normalised default.
        EXPECT_EQ(plugin->toNormalised(c.index, info.plainDefault), info.defaultValue) << c.symbol;
    }
}

TEST(PluginModel, TheBypassIsDesignatedAndDrivesTheEffectsBypass) {
    auto plugin = filter();
    const int32_t bypass = plugin->getBypassIndex();
    ASSERT_EQ(bypass, 4);
    QNParameterInfo info;
    ASSERT_TRUE(plugin->getParameterInfo(bypass, info));
    EXPECT_EQ(info.designation, QNParameterDesignation::BYPASS);
    EXPECT_TRUE(info.isSwitch);
    plugin->setValue(bypass, 1.0f);
    EXPECT_TRUE(plugin->getBypass());
    EXPECT_EQ(plugin->getValue(bypass), 1.0f);
    plugin->setValue(bypass, 0.2f);
    EXPECT_FALSE(plugin->getBypass());
    // The effect's own parameters do not see it.
    EXPECT_FALSE(plugin->isParameterIndex(bypass));
}

// Texts for values other than the one in force, with no second instance:
// the settings stay as they were.
TEST(PluginModel, WordsAnyValueWithoutTouchingTheSettings) {
    auto plugin = filter();
    struct Case {
        int32_t index;
        float value;
        const char* text;
    } cases[] = {
        {0, 0.0f, "-6.0"},  {0, 0.5f, "0.0"},    {0, 1.0f, "+6.0"}, {1, 0.0f, "26.0"},
        {1, 0.5f, "230.0"}, {1, 1.0f, "2200.0"}, {2, 0.0f, "Off"},  {2, 1.0f, "On"},
        {3, 0.49f, "Off"},  {3, 0.5f, "On"},     {4, 1.0f, "On"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(*plugin, c.index, c.value), c.text) << c.index;
    for (int32_t i = 0; i < plugin->getParameterCount(); ++i)
        EXPECT_EQ(plugin->getParameter(i), plugin->getEffect().getParameterDefault(i));
}

// With the unit, as a read-out shows it: the unit whole or not at all.
TEST(PluginModel, TextsWithTheUnitKeepTheUnitWhole) {
    auto plugin = filter();
    char text[64] = {};
    ASSERT_TRUE(plugin->getValueTextWithUnit(1, 0.5f, text, 63));
    EXPECT_STREQ(text, "230.0 Hz");
    ASSERT_TRUE(plugin->getValueTextWithUnit(1, 0.5f, text, 7));
    EXPECT_STREQ(text, "230.0");
    ASSERT_TRUE(plugin->getValueTextWithUnit(0, 1.0f, text, 63));
    EXPECT_STREQ(text, "+6.0 dB (+ highs up, - lows up)");
    ASSERT_TRUE(plugin->getValueTextWithUnit(3, 1.0f, text, 63));
    EXPECT_STREQ(text, "On");
}

TEST(PluginModel, ReadsTextsBack) {
    auto plugin = filter();
    struct Case {
        int32_t index;
        const char* text;
        double plain;
    } cases[] = {
        {0, "6 dB", 6.0},    {0, "7 dB", 20.0 * std::log10(2.0)},  // past the top: the top
        {0, "-3", -3.0},     {0, "+3.0 dB", 3.0},
        {0, "2,5", 2.5},     {1, "230 Hz", 230.0},
        {1, "1.5k", 1500.0}, {1, "1.5 kHz", 1500.0},
        {2, "on", 1.0},      {2, "OFF", 0.0},
        {3, "yes", 1.0},     {4, "On", 1.0},
    };
    for (const auto& c : cases) {
        float normalised = -1.0f;
        ASSERT_TRUE(plugin->readValueText(c.index, c.text, &normalised)) << c.text;
        EXPECT_NEAR(plugin->toPlain(c.index, normalised), c.plain, 1e-3) << c.text;
    }
    const char* refused[] = {"", "loud", "3 volts", "dB"};
    for (const char* text : refused) {
        float normalised = -1.0f;
        EXPECT_FALSE(plugin->readValueText(0, text, &normalised)) << text;
        EXPECT_EQ(normalised, -1.0f);
    }
}

// A value's text read back gives the value's text again, for every format
// that words values through the core.
TEST(PluginModel, TextRoundTripsHoldAcrossTheRange) {
    auto plugin = filter();
    for (int32_t index = 0; index < plugin->getModelParameterCount(); ++index) {
        for (float value : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f}) {
            const std::string text = textOf(*plugin, index, value);
            float back = -1.0f;
            ASSERT_TRUE(plugin->readValueText(index, text.c_str(), &back)) << text;
            EXPECT_EQ(textOf(*plugin, index, back), text) << index << " " << value;
        }
    }
}

TEST(PluginModel, ConversionsTakeAnyInput) {
    auto plugin = filter();
    for (int32_t index = 0; index < plugin->getModelParameterCount(); ++index) {
        for (double plain : {-1e300, -1.0, 0.0, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            const float n = plugin->toNormalised(index, plain);
            EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << index << " " << plain;
        }
        EXPECT_TRUE(std::isfinite(plugin->toPlain(index, std::nanf(""))));
    }
    EXPECT_EQ(plugin->toPlain(99, 0.5f), 0.0);
    char text[8] = {};
    EXPECT_FALSE(plugin->getValueText(99, 0.5f, text, 7));
}

TEST(PluginModel, FactoryPresetsApplyTheirValues) {
    auto plugin = filter();
    const char* names[] = {"Flat", "Warm", "Bright", "Air"};
    ASSERT_EQ(plugin->getPresetCount(), 4);
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_STREQ(plugin->getPresetName(p), names[p]);
        ASSERT_TRUE(plugin->applyPreset(p));
        for (int32_t i = 0; i < plugin->getParameterCount(); ++i)
            EXPECT_EQ(plugin->getParameter(i), plugin->getPresetValues(p)[i]) << names[p];
    }
    EXPECT_FALSE(plugin->applyPreset(4));
    EXPECT_EQ(plugin->getPresetName(-1), nullptr);
}

// An effect whose parameters have the given names and no model.
class NamedEffect : public QNEffect {
public:
    static constexpr int32_t COUNT = 6;
    NamedEffect() : QNEffect(PLUGIN_TYPE_EFFECT, CHANNEL_MODE_NEGOTIATED, 1, COUNT, 0, 0) {
        init();
    }
    ~NamedEffect() override { deinit(); }
    void getParameterNameString(int32_t index, char* text, int32_t length) override {
        static const char* const NAMES[COUNT] = {"EQ Gain",     "EQ Freq x10", "Active\nAct",
                                                 "  Dry/Wet %", "10 dB Pad",   ""};
        qn_strncpy(text, index >= 0 && index < COUNT ? NAMES[index] : "",
                   static_cast<uint32_t>(length), 0);
    }
};

// Symbols (LV2 port symbols among them) are C identifiers that stay the same
// as long as the names do: the longest name, lower case, runs of other
// characters one underscore, "p" before a digit or an empty name.
TEST(PluginModel, SymbolsOfAnEffectWithoutAModelComeFromTheLongestName) {
    QNPlugin plugin(std::make_unique<NamedEffect>(), getQNPluginIdentity());
    const char* expected[NamedEffect::COUNT] = {"eq_gain", "eq_freq_x10", "active",
                                                "dry_wet", "p10_db_pad",  "p"};
    for (int32_t i = 0; i < NamedEffect::COUNT; ++i) {
        QNParameterInfo info;
        ASSERT_TRUE(plugin.getParameterInfo(i, info));
        EXPECT_STREQ(info.symbol, expected[i]) << i;
        // Without a model: plain 0..1, no unit.
        EXPECT_EQ(info.plainMaximum, 1.0);
        EXPECT_STREQ(info.unit, "");
    }
}

}  // namespace
