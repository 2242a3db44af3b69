// SPDX-License-Identifier: ISC
// Parameters set in the plug-in's own words, and response plots that name
// their settings the same way and fit their curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PngCheck.h"
#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

std::string filter() {
    const std::string path = tooltest::vodrinFilterPlugin();
    return tooltest::fileExists(path) ? path : "";
}

struct TextCase {
    const char* name;
    bool filter;  // the vodrin filter, else the delay fixture
    std::vector<std::string> settings;
    std::vector<const char*> lines;  // in the params listing
};

class ToolsParameterByText : public ::testing::TestWithParam<TextCase> {};

// The fixture shows Gain as int(100 v) "dB" and Mix as int(100 v) "%"; the
// filter shows EQ Freq in Hz to one decimal and its switches as Off/On.
TEST_P(ToolsParameterByText, LandsOnTheText) {
    const TextCase& c = GetParam();
    if (c.filter && filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    std::vector<std::string> arguments = {"params",
                                          c.filter ? filter() : tooltest::fixturePlugin("good")};
    for (const std::string& setting : c.settings)
        arguments.insert(arguments.end(), {"--param", setting});
    const ProcessResult r = runRender(arguments);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    for (const char* line : c.lines) EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsParameterByText,
    ::testing::Values(
        TextCase{"FixtureNumberAndUnit",
                 false,
                 {"Gain=25 dB"},
                 {"name=\"Gain\" label=\"dB\" display=\"25\""}},
        TextCase{
            "FixtureBareNumber", false, {"Gain:=7"}, {"name=\"Gain\" label=\"dB\" display=\"7\""}},
        TextCase{"FixtureSwitchAtItsEnd",
                 false,
                 {"Mix=100%"},
                 {"name=\"Mix\" label=\"%\" display=\"100\" value=1.000000"}},
        TextCase{"FixtureNormalisedStays", false, {"Gain=0.3"}, {"display=\"30\" value=0.300000"}},
        TextCase{"FilterFrequency",
                 true,
                 {"EQ Freq=512.5 Hz"},
                 {"name=\"EQ Freq\" label=\"Hz\" display=\"512.5\""}},
        TextCase{"FilterFrequencyInKilohertz",
                 true,
                 {"EQ Freq=1 kHz"},
                 {"name=\"EQ Freq\" label=\"Hz\" display=\"1000.0\""}},
        TextCase{"FilterBetweenTheScannedValues", true, {"EQ Freq=231 Hz"}, {"display=\"231.0\""}},
        // A whole number asks for that number, not for the edge of its
        // half-unit tolerance ("799.5" also rounds to 800).
        TextCase{"FilterWholeNumberIsExact", true, {"EQ Freq=800 Hz"}, {"display=\"800.0\""}},
        TextCase{"FilterSwitches",
                 true,
                 {"Active=Off", "EQ Freq x10=on"},
                 {"name=\"Active\" label=\"\" display=\"Off\" value=0.000000",
                  "name=\"EQ x10\" label=\"\" display=\"On\" value=1.000000"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct UnreachableCase {
    const char* name;
    const char* setting;
    const char* message;
};

class ToolsParameterTextUnreachable : public ::testing::TestWithParam<UnreachableCase> {};

// A text no value shows is a command-line mistake that says what it can show.
TEST_P(ToolsParameterTextUnreachable, IsAClearCommandLineError) {
    const UnreachableCase& c = GetParam();
    TempDir dir;
    const ProcessResult r = runRender(
        {"-p", tooltest::fixturePlugin("good"), "--param", c.setting, "-o", dir.file("o.wav")});
    EXPECT_EQ(r.exitCode, 2) << describe(r);
    EXPECT_TRUE(contains(r.err, c.message)) << describe(r);
    EXPECT_FALSE(tooltest::fileExists(dir.file("o.wav")));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsParameterTextUnreachable,
    ::testing::Values(
        UnreachableCase{"BeyondTheRange", "Gain=250 dB",
                        "parameter \"Gain\" never shows \"250 dB\"; its texts go from \"0 dB\" to "
                        "\"100 dB\"; the "
                        "nearest is \"100 dB\" at 1"},
        UnreachableCase{
            "AnotherUnit", "Gain=25 Hz",
            "never shows \"25 Hz\"; its texts go from \"0 dB\" to \"100 dB\" (in dB, not Hz)"},
        UnreachableCase{"Words", "Mix=loud", "parameter \"Mix\" never shows \"loud\""}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) {
        return std::string(info.param.name);
    });

// The legend (printed as "curve N:") says each setting as the plug-in shows it;
// the CSV keeps the settings as given.
TEST(ToolsResponseWords, LegendInThePluginsWords) {
    TempDir dir;
    const ProcessResult r = runRender(
        {"response", tooltest::fixturePlugin("good"), "-o", dir.file("p.png"), "--length", "1024",
         "--setting", "Gain=0.5", "--setting", "Gain=25 dB,Mix=1", "--csv", dir.file("p.csv")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "curve 1: Gain 50 dB\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "curve 2: Gain 25 dB, Mix 100 %\n")) << r.err;
    const std::vector<uint8_t> csv = tooltest::readBytes(dir.file("p.csv"));
    const std::string header(csv.begin(), std::find(csv.begin(), csv.end(), '\n'));
    EXPECT_EQ(header, "frequency_hz,\"Gain=0.5 dB\",\"Gain=25 dB,Mix=1 dB\"");
}

// Two settings the plug-in shows alike keep apart by how they were given.
TEST(ToolsResponseWords, AlikeLegendsSayTheirSettings) {
    if (filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    const ProcessResult r =
        runRender({"response", filter(), "-o", dir.file("p.png"), "--setting", "EQ Gain=0",
                   "--setting", "EQ Gain=1", "--setting", "EQ Gain=0.5"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const std::string first = tooltest::lineWith(r.err, "curve 1:");
    const std::string second = tooltest::lineWith(r.err, "curve 2:");
    EXPECT_NE(first.substr(9), second.substr(9)) << r.err;
    EXPECT_TRUE(contains(first, "EQ Gain=0")) << r.err;
    EXPECT_TRUE(contains(r.err, "curve 3: EQ Gain 0.0 dB\n")) << r.err;
}

// --range sets the level axis; its mistakes are command-line errors.
TEST(ToolsResponseWords, RangeIsReadAndChecked) {
    TempDir dir;
    const std::string good = tooltest::fixturePlugin("good");
    ProcessResult r = runRender({"response", good, "-o", dir.file("a.png"), "--range", "-24:12"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    r = runRender({"response", good, "-o", dir.file("b.png"), "--range=-30,6"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_NE(tooltest::readBytes(dir.file("a.png")), tooltest::readBytes(dir.file("b.png")))
        << "the range made no difference to the plot";
    for (const char* bad : {"12:-24", "5", "-24:x", "-300:200"}) {
        r = runRender({"response", good, "-o", dir.file("c.png"), "--range", bad});
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << describe(r);
        EXPECT_TRUE(contains(r.err, "--range")) << r.err;
    }
}

}  // namespace

namespace {

// ZamEQ2 shows its gains to six decimals: "3.3 dB" asks for 3.3 to the
// user's one decimal, and the value found shows 3.3 to the plug-in's six.
TEST(ToolsParameterByTextThirdParty, FinerTextsAreNarrowedToTheNumberAskedFor) {
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    const ProcessResult r = runRender({"params", plugin, "--param", "Master Gain=3.3 dB"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const std::string line = tooltest::lineWith(r.out, "name=\"Master Gain\"");
    const size_t at = line.find("display=\"");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::stod(line.substr(at + 9)), 3.3, 1e-5) << line;
}

// "800 Hz" lands where ZamEQ2 shows 800.000000, not on a value its scan met
// first that only rounds to 800.
TEST(ToolsParameterByTextThirdParty, AWholeNumberLandsOnThatNumber) {
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    for (const char* text : {"800 Hz", "0.8 kHz"}) {
        const ProcessResult r =
            runRender({"params", plugin, "--param", std::string("Frequency 1=") + text});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        const std::string line = tooltest::lineWith(r.out, "name=\"Frequency 1\"");
        const size_t at = line.find("display=\"");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_NEAR(std::stod(line.substr(at + 9)), 800.0, 0.005) << text << ": " << line;
    }
}

}  // namespace
