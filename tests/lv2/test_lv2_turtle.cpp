// SPDX-License-Identifier: ISC
// The pieces the bundle's Turtle data is written with: numbers that read back
// as the same float, string literals and URI parts from names;
// and what the data declares for an effect with and without an editor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "LV2Turtle.h"
#include "LV2Uris.h"
#include "QNPlugin.h"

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

namespace {

// An effect with one parameter and no editor.
class EditorlessEffect : public QNEffect {
public:
    EditorlessEffect() : QNEffect(PLUGIN_TYPE_EFFECT, CHANNEL_MODE_NEGOTIATED, 1, 1, 0, 0) {
        init();
    }
    ~EditorlessEffect() override { deinit(); }
};

struct BundleData {
    std::string manifest;
    std::string plugin;
};

BundleData dataOf(QNPlugin& plugin) {
    LV2HostUnits units(plugin);
    const LV2BundleFiles files = {"p.so", "p-ui.so", "p.ttl", "presets.ttl"};
    const bool hasEditor = plugin.hasEditorFactory();
    return {lv2ManifestTurtle(files, lv2FactoryPresets(plugin), hasEditor),
            lv2PluginTurtle(plugin, units, hasEditor)};
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The filter's data: its UI without the deprecated ui:resize (the UI still
// uses it when a host offers it), its licence and one-line description, the
// stereo pairs as port groups and the bypass as lv2:enabled.
TEST(Lv2TurtleData, TheFiltersDataDeclaresWhatHostsLookFor) {
    auto plugin =
        QNPlugin::create(nullptr, QNPluginParts::soundAndWindow(qn_linkedEditorFactory()));
    ASSERT_NE(plugin, nullptr);
    const BundleData data = dataOf(*plugin);
    EXPECT_TRUE(has(data.manifest, "a ui:X11UI"));
    EXPECT_TRUE(has(data.plugin, "ui:ui "));
    EXPECT_FALSE(has(data.plugin, "ui:resize"));
    EXPECT_TRUE(has(data.plugin, "doap:license <http://opensource.org/licenses/isc>"));
    EXPECT_TRUE(has(data.plugin, "doap:shortdesc \""));
    EXPECT_TRUE(has(data.plugin, "a pg:StereoGroup , pg:InputGroup"));
    EXPECT_TRUE(has(data.plugin, "a pg:StereoGroup , pg:OutputGroup"));
    EXPECT_TRUE(has(data.plugin, "pg:mainInput "));
    EXPECT_TRUE(has(data.plugin, "lv2:designation pg:left"));
    EXPECT_TRUE(has(data.plugin, "lv2:designation lv2:enabled"));
    // The enabled port comes last, so that every port before it keeps the
    // index saved sessions know it by: four controls, latency, two in, two out.
    EXPECT_TRUE(has(data.plugin, "lv2:index 9 ;\n        lv2:symbol \"enabled\""));
    EXPECT_TRUE(has(data.plugin, "lv2:index 4 ;\n        lv2:symbol \"latency\""));
    EXPECT_TRUE(has(data.plugin, "lv2:index 8 ;\n        lv2:symbol \"out_r\""));
}

// An effect without an editor gets no UI at all: no UI in the manifest, none
// named by the plug-in, no binary a host would fail to create.
TEST(Lv2TurtleData, AnEffectWithoutAnEditorDeclaresNoUi) {
    QNPlugin plugin(std::make_unique<EditorlessEffect>(), getQNPluginIdentity());
    ASSERT_FALSE(plugin.hasEditorFactory());
    const BundleData data = dataOf(plugin);
    EXPECT_FALSE(has(data.manifest, "ui:X11UI"));
    EXPECT_FALSE(has(data.manifest, "p-ui.so"));
    EXPECT_FALSE(has(data.plugin, "ui:ui "));
    EXPECT_FALSE(has(data.plugin, "ui:X11UI"));
    EXPECT_TRUE(has(data.plugin, "lv2:symbol \"p\""));
}

}  // namespace
