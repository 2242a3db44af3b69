// SPDX-License-Identifier: ISC
// vodrin-render on every format of the filter: the VST3, LV2 and CLAP builds render
// the same samples as the VST 2.4 build, and every command that reads a
// plug-in works on each.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "FilterFactoryPresets.h"
#include "FilterHostUnits.h"
#include "ToolTestSupport.h"

namespace {

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

struct FormatCase {
    const char* name;
    std::string (*plugin)();
};

std::string vst2Build() {
    return tooltest::vodrinFilterPlugin();
}
std::string vst3Build() {
    return VODRIN_FILTER_VST3_BUNDLE;
}
std::string lv2Build() {
    return VODRIN_FILTER_LV2_BUNDLE;
}
std::string clapBuild() {
    return VODRIN_FILTER_CLAP_MODULE;
}

const FormatCase kOtherFormats[] = {{"Vst3", vst3Build}, {"Lv2", lv2Build}, {"Clap", clapBuild}};
const FormatCase kEveryFormat[] = {
    {"Vst2", vst2Build}, {"Vst3", vst3Build}, {"Lv2", lv2Build}, {"Clap", clapBuild}};

std::string caseName(const ::testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

class ToolsFormatSameAudio : public ::testing::TestWithParam<FormatCase> {};

// A setting as a normalised value (VST 2.4, VST3; CLAP too, whose host maps
// it linearly onto the plain range, so that only the ends of a range are the
// other formats' values) and as the LV2 port's plain value in its unit, from
// the effect's own conversion (the one its LV2 build uses), printed so that
// the float reads back exactly.
struct Setting {
    const char* name;
    float normalised;
};

std::vector<std::string> parameterArguments(const std::vector<Setting>& settings, bool plain) {
    std::vector<std::string> arguments;
    for (const Setting& setting : settings) {
        std::string value = std::to_string(setting.normalised);
        if (plain) {
            char text[64];
            const bool gain = std::string(setting.name) == "EQ Gain";
            std::snprintf(text, sizeof text, "%.9g %s",
                          gain ? FilterHostUnits::gainToHost(setting.normalised)
                               : FilterHostUnits::frequencyToHost(setting.normalised),
                          gain ? "dB" : "Hz");
            value = text;
        }
        arguments.insert(arguments.end(), {"--param", std::string(setting.name) + "=" + value});
    }
    return arguments;
}

// The same settings give the same samples in every format: at defaults, at
// both ends of the tilt and of the frequency (where the CLAP build's linear
// normalised values meet the others'), with the x10 switch, at an odd block
// size.
TEST_P(ToolsFormatSameAudio, RendersTheSamplesOfTheVst2Build) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                                                            48000, 20000, 3000.0, 0.5));
    struct Case {
        std::vector<Setting> settings;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"EQ Gain", 1.0f}, {"EQ Freq", 0.0f}}, {}},
        {{{"EQ Gain", 0.0f}, {"EQ Freq", 1.0f}}, {"--param", "EQ Freq x10=On"}},
        {{{"EQ Gain", 1.0f}, {"EQ Freq", 1.0f}}, {"--block", "37"}},
    };
    // Every format but VST 2.4 has plain values: set them as their texts in
    // the unit a user reads ("6.02 dB", "2200 Hz").
    const bool plain = std::string(GetParam().name) != "Vst2";
    for (size_t s = 0; s < std::size(cases); ++s) {
        std::vector<std::string> reference = {"render",           "-p", vst2Build(),
                                              dir.file("in.wav"), "-o", dir.file("vst2.wav")};
        std::vector<std::string> other = {"render",           "-p", GetParam().plugin(),
                                          dir.file("in.wav"), "-o", dir.file("other.wav")};
        for (std::vector<std::string>* arguments : {&reference, &other}) {
            const std::vector<std::string> settings =
                parameterArguments(cases[s].settings, plain && arguments == &other);
            arguments->insert(arguments->end(), settings.begin(), settings.end());
            arguments->insert(arguments->end(), cases[s].extra.begin(), cases[s].extra.end());
        }
        const ProcessResult a = runRender(reference);
        const ProcessResult b = runRender(other);
        ASSERT_EQ(a.exitCode, 0) << describe(a);
        ASSERT_EQ(b.exitCode, 0) << describe(b);
        const tooltest::Audio expected = tooltest::readAudio(dir.file("vst2.wav"));
        const tooltest::Audio got = tooltest::readAudio(dir.file("other.wav"));
        ASSERT_EQ(got.frames(), expected.frames()) << "case " << s;
        EXPECT_EQ(got.samples, expected.samples) << "case " << s << ": " << describe(b);
        EXPECT_GT(tooltest::rms(got, 0, 1000, 20000), 0.05) << "case " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsFormatSameAudio, ::testing::ValuesIn(kOtherFormats), caseName);

class ToolsFormatCommands : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ToolsFormatCommands, InfoParamsAndPresetsDescribeTheFilter) {
    const ProcessResult info = runRender({"info", GetParam().plugin()});
    ASSERT_EQ(info.exitCode, 0) << describe(info);
    EXPECT_TRUE(contains(info.out, "vodrin filter")) << info.out;
    EXPECT_TRUE(contains(info.out, "latency:        16 samples")) << info.out;
    EXPECT_TRUE(contains(info.out, "chunk: ")) << info.out;

    const ProcessResult params =
        runRender({"params", GetParam().plugin(), "--param", "EQ Freq x10=On"});
    ASSERT_EQ(params.exitCode, 0) << describe(params);
    EXPECT_TRUE(contains(tooltest::lineWith(params.out, "\"EQ Freq\""), "label=\"Hz\""))
        << params.out;
    const std::string x10 = tooltest::lineWith(params.out, "x10\" label=");
    EXPECT_TRUE(contains(x10, "display=\"On\"") || contains(x10, "display=\"on\"")) << params.out;

    const ProcessResult presets = runRender({"presets", GetParam().plugin()});
    ASSERT_EQ(presets.exitCode, 0) << describe(presets);
    EXPECT_TRUE(contains(presets.out, "preset")) << presets.out;
}

// A state saved with one setting and restored into a fresh instance renders
// as that setting does.
TEST_P(ToolsFormatCommands, SavedStateRestoresTheSettings) {
    TempDir dir;
    const ProcessResult saved =
        runRender({"chunk", GetParam().plugin(), "--param", "EQ Gain=1", "--param", "EQ Freq=0",
                   "--save-chunk", dir.file("state")});
    ASSERT_EQ(saved.exitCode, 0) << describe(saved);
    const ProcessResult direct =
        runRender({"render", "-p", GetParam().plugin(), "--param", "EQ Gain=1", "--param",
                   "EQ Freq=0", "-o", dir.file("a.wav")});
    const ProcessResult restored = runRender({"render", "-p", GetParam().plugin(), "--chunk",
                                              dir.file("state"), "-o", dir.file("b.wav")});
    const ProcessResult plain =
        runRender({"render", "-p", GetParam().plugin(), "-o", dir.file("c.wav")});
    ASSERT_EQ(direct.exitCode, 0) << describe(direct);
    ASSERT_EQ(restored.exitCode, 0) << describe(restored);
    ASSERT_EQ(plain.exitCode, 0) << describe(plain);
    EXPECT_EQ(tooltest::readBytes(dir.file("a.wav")), tooltest::readBytes(dir.file("b.wav")));
    EXPECT_NE(tooltest::readBytes(dir.file("a.wav")), tooltest::readBytes(dir.file("c.wav")));
}

TEST_P(ToolsFormatCommands, ResponseAndBenchRun) {
    TempDir dir;
    const ProcessResult response =
        runRender({"response", GetParam().plugin(), "-o", dir.file("r.png"), "--csv",
                   dir.file("r.csv"), "--param", "EQ Gain=1"});
    ASSERT_EQ(response.exitCode, 0) << describe(response);
    // Status lines go to standard error, results to standard output.
    EXPECT_TRUE(contains(response.out + response.err, "latency 16 samples")) << describe(response);
    EXPECT_TRUE(tooltest::fileExists(dir.file("r.png")));

    const ProcessResult bench =
        runRender({"bench", GetParam().plugin(), "--seconds", "0.2", "--repeats", "2"});
    ASSERT_EQ(bench.exitCode, 0) << describe(bench);
    EXPECT_TRUE(contains(bench.out + bench.err, "median: ")) << describe(bench);
}

// The plug-in's own window in each format (VST 2.4 editor, VST3 view, LV2
// X11 UI), on the tool's own Xvfb when there is no display.
TEST_P(ToolsFormatCommands, ScreenshotShowsTheEditor) {
    TempDir dir;
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
#ifdef VODRIN_SANITIZED_BUILD
    // In the sanitizer build LeakSanitizer fails to stop the process's
    // threads at the exit of a VST3 editor run ("does not work under
    // ptrace"); leak checking is left to the in-process VST3 editor tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string savedAsan = asan ? asan : "";
    if (std::string(GetParam().name) == "Vst3")
        setenv("ASAN_OPTIONS",
               (savedAsan + (savedAsan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
#endif
    const ProcessResult r =
        runRender({"screenshot", "-p", GetParam().plugin(), "-o", dir.file("s.png")});
#ifdef VODRIN_SANITIZED_BUILD
    if (asan)
        setenv("ASAN_OPTIONS", savedAsan.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
#endif
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.out + r.err, "456x196 editor (on a private Xvfb")) << describe(r);
    const std::vector<uint8_t> png = tooltest::readBytes(dir.file("s.png"));
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsFormatCommands, ::testing::ValuesIn(kEveryFormat), caseName);

// A VST3 plug-in with output parameters (meters) gets somewhere to put them:
// DPF plug-ins assert on a process call without (ZamEQ2 reports its peaks).
TEST(ToolsFormatThirdParty, Vst3ProcessCallsCarryOutputParameterChanges) {
    const std::string zam = "/usr/lib/vst3/ZamEQ2.vst3";
    if (!tooltest::fileExists(zam + "/Contents/x86_64-linux/ZamEQ2.so"))
        GTEST_SKIP() << zam << " is not installed";
    TempDir dir;
    const ProcessResult r = runRender({"render", "-p", zam, "-o", dir.file("z.wav")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_FALSE(contains(r.err, "outparamsptr")) << r.err;
}

// Another format's binary named as a VST 2.4 .so says what it is.
TEST(ToolsFormatHints, AnotherFormatsBinarySaysWhatItIs) {
    TempDir dir;
    const std::string vst3Binary = dir.file("copied.so");
    tooltest::writeBytes(
        vst3Binary, tooltest::readBytes(vst3Build() + "/Contents/x86_64-linux/vodrin-filter.so"));
    struct Case {
        std::string plugin;
        const char* says;
    };
    for (const Case& c : {Case{vst3Binary, "it is a VST3 module: name its .vst3 bundle"},
                          Case{lv2Build() + "/vodrin-filter.so", "it is an LV2 binary"}}) {
        const ProcessResult r = runRender({"info", "-p", c.plugin});
        EXPECT_EQ(r.exitCode, 1) << describe(r);
        EXPECT_TRUE(contains(r.err, c.says)) << describe(r);
    }
}

// The dB column of a response table, without its header (the legends quote
// each format's own texts).
std::vector<double> tableLevels(const std::vector<uint8_t>& csv) {
    std::vector<double> levels;
    const std::string text(csv.begin(), csv.end());
    size_t line = text.find('\n');
    while (line != std::string::npos && line + 1 < text.size()) {
        const size_t comma = text.find(',', line);
        if (comma == std::string::npos) break;
        levels.push_back(std::stod(text.substr(comma + 1)));
        line = text.find('\n', comma);
    }
    return levels;
}

// The response of each format is the VST 2.4 build's: number for number in
// VST3 and CLAP (double precision in each), within float rounding in LV2
// (single only).
TEST(ToolsFormatResponse, EveryFormatMeasuresTheSameCurve) {
    TempDir dir;
    std::vector<std::vector<double>> tables;
    for (const FormatCase& format : kEveryFormat) {
        const std::string csv = dir.file(std::string(format.name) + ".csv");
        const ProcessResult r =
            runRender({"response", format.plugin(), "-o", dir.file("r.png"), "--csv", csv,
                       "--param", "EQ Gain=1", "--param", "EQ Freq=0"});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        tables.push_back(tableLevels(tooltest::readBytes(csv)));
    }
    ASSERT_GT(tables[0].size(), 1000u);
    EXPECT_EQ(tables[1], tables[0]);
    EXPECT_EQ(tables[3], tables[0]) << "CLAP";
    ASSERT_EQ(tables[2].size(), tables[0].size());
    double worst = 0.0;
    for (size_t k = 1; k < tables[0].size(); ++k)
        worst = std::max(worst, std::fabs(tables[2][k] - tables[0][k]));
    EXPECT_LT(worst, 0.01) << "dB apart at worst";
}

// A preset's values as --param settings. VST3: the effect's normalised
// values, printed so that the float reads back exactly. LV2: the plain port
// values the bundle's preset file gives (as an LV2 host sets them), by port
// symbol. `x10` replaces the switch's value when given.
std::vector<std::string> presetArguments(const FilterFactoryPreset& preset, bool lv2,
                                         const char* x10) {
    const std::string onOff[] = {"Off", "On"};
    const std::string x10Text = x10 != nullptr ? x10 : onOff[preset.values[2] >= 0.5f];
    std::vector<std::string> arguments;
    if (!lv2) {
        char gain[64], frequency[64];
        std::snprintf(gain, sizeof gain, "EQ Gain=%.9g", preset.values[0]);
        std::snprintf(frequency, sizeof frequency, "EQ Freq=%.9g", preset.values[1]);
        return {"--param", gain,
                "--param", frequency,
                "--param", "EQ Freq x10=" + x10Text,
                "--param", "Active=" + onOff[preset.values[3] >= 0.5f]};
    }
    const std::vector<uint8_t> bytes =
        tooltest::readBytes(std::string(VODRIN_FILTER_LV2_BUNDLE) + "/presets.ttl");
    const std::string file(bytes.begin(), bytes.end());
    size_t at = file.find(std::string("rdfs:label \"") + preset.name + "\"");
    const size_t end = file.find("<urn:", at);
    while (at != std::string::npos && (at = file.find("lv2:symbol \"", at)) < end) {
        const size_t nameStart = at + 12;
        const std::string symbol = file.substr(nameStart, file.find('"', nameStart) - nameStart);
        const size_t valueStart = file.find("pset:value ", nameStart) + 11;
        const std::string value =
            file.substr(valueStart, file.find_first_of(" \n", valueStart) - valueStart);
        const std::string unit = symbol == "eq_gain" ? " dB" : symbol == "eq_freq" ? " Hz" : "";
        arguments.insert(arguments.end(), {"--param", symbol + "=" + value + unit});
        at = valueStart;
    }
    if (x10 != nullptr) arguments.insert(arguments.end(), {"--param", "EQ Freq x10=" + x10Text});
    return arguments;
}

// --preset loads a factory preset: each renders as its values set one by one
// (VST3: the effect's own preset table, sample for sample; LV2: the bundle's
// preset file, set as texts).
class ToolsFormatPresets : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ToolsFormatPresets, APresetRendersAsItsValuesSetOneByOne) {
    TempDir dir;
    std::vector<std::vector<uint8_t>> renders;
    for (int p = 0; p < FilterFactoryPresets::COUNT; ++p) {
        const FilterFactoryPreset& preset = FilterFactoryPresets::presets()[p];
        const ProcessResult loaded = runRender({"render", "-p", GetParam().plugin(), "--preset",
                                                preset.name, "-o", dir.file("preset.wav")});
        std::vector<std::string> arguments =
            presetArguments(preset, std::string(GetParam().name) == "Lv2", nullptr);
        arguments.insert(arguments.begin(),
                         {"render", "-p", GetParam().plugin(), "-o", dir.file("values.wav")});
        const ProcessResult set = runRender(arguments);
        ASSERT_EQ(loaded.exitCode, 0) << describe(loaded);
        ASSERT_EQ(set.exitCode, 0) << describe(set);
        const tooltest::Audio a = tooltest::readAudio(dir.file("preset.wav"));
        const tooltest::Audio b = tooltest::readAudio(dir.file("values.wav"));
        // Every parameter of the preset was set.
        EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "--param"), 4) << preset.name;
        if (std::string(GetParam().name) == "Vst3") {
            EXPECT_EQ(a.samples, b.samples) << preset.name;
        } else {
            // A text such as "200.000015 Hz" sets the value nearest to it
            // among those the port's display tells apart, not that float:
            // the same sound within a hair.
            ASSERT_EQ(a.samples.size(), b.samples.size()) << preset.name;
            double worst = 0.0;
            for (size_t k = 0; k < a.samples.size(); ++k)
                worst = std::max(worst, std::fabs(double(a.samples[k]) - b.samples[k]));
            EXPECT_LT(worst, 1e-4) << preset.name;
        }
        renders.push_back(tooltest::readBytes(dir.file("preset.wav")));
    }
    // The presets are not one sound: the preset did reach the plug-in.
    for (size_t p = 1; p < renders.size(); ++p) EXPECT_NE(renders[p], renders[0]) << p;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsFormatPresets,
                         ::testing::Values(FormatCase{"Vst3", vst3Build},
                                           FormatCase{"Lv2", lv2Build}),
                         caseName);

// A preset the plug-in does not have names the ones it has, or says that it
// has none; a parameter set after it wins.
TEST(ToolsFormatPresetErrors, MissingPresetsAreNamedAndParametersComeAfter) {
    struct Case {
        std::string plugin;
        const char* preset;
        const char* says;
    };
    const Case cases[] = {
        {clapBuild(), "Warm", "has no factory presets"},
        {vst2Build(), "Warm", "the plug-in's presets are: \""},
        {vst3Build(), "Wram", "\"Flat\", \"Warm\", \"Bright\", \"Air\"; did you mean Warm"},
        {lv2Build(), "Nothing", "\"Warm\""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const ProcessResult r =
            runRender({"render", "-p", c.plugin, "--preset", c.preset, "-o", dir.file("x.wav")});
        EXPECT_NE(r.exitCode, 0) << describe(r);
        EXPECT_TRUE(contains(r.err, c.says)) << c.plugin << "\n" << describe(r);
        EXPECT_FALSE(tooltest::fileExists(dir.file("x.wav"))) << c.plugin;
    }
    // Warm with its switch flipped by --param renders as Warm's values with it flipped.
    const FilterFactoryPreset& warm = FilterFactoryPresets::presets()[1];
    ASSERT_STREQ(warm.name, "Warm");
    std::vector<std::string> overridden = {"render",         "-p",   vst3Build(),
                                           "--preset",       "Warm", "--param",
                                           "EQ Freq x10=On", "-o",   dir.file("a.wav")};
    std::vector<std::string> values = presetArguments(warm, false, "On");
    values.insert(values.begin(), {"render", "-p", vst3Build(), "-o", dir.file("b.wav")});
    const ProcessResult a = runRender(overridden);
    const ProcessResult b = runRender(values);
    ASSERT_EQ(a.exitCode, 0) << describe(a);
    ASSERT_EQ(b.exitCode, 0) << describe(b);
    EXPECT_EQ(tooltest::readAudio(dir.file("a.wav")).samples,
              tooltest::readAudio(dir.file("b.wav")).samples);
}

}  // namespace
