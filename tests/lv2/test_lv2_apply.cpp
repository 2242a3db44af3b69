// SPDX-License-Identifier: ISC
// lv2apply renders a file through the bundle; vodrin-render renders the same
// file through the VST 2.4 plug-in with the same settings: the two outputs are
// equal sample for sample. The LV2 side is given the settings in its port
// units, as a user would type them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FilterHostUnits.h"
#include "Lv2TestSupport.h"
#include "ToolTestSupport.h"

namespace {

// Renders one noise file through both plug-in formats and demands identical output. Each row holds
// normalised values: for lv2apply they are converted to port units and passed as text, for the VST
// side they are passed as they are. Both tools write into a temporary folder, and the two results
// are read back and compared up to the first difference. Row names also become the test names.
struct Setting {
    const char* name;
    float values[4];  // normalised "EQ Gain", "EQ Freq", "EQ Freq x10", "Active"
};

const Setting SETTINGS[] = {
    {"defaults", {0.5f, 0.5f, 0.0f, 1.0f}},
    {"all at their lower ends", {0.0f, 0.0f, 0.0f, 0.0f}},
    {"all at their upper ends", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"lows lifted fully at the lowest corner", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"highs lifted fully at the highest corner", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"table entries, x10", {8.0f / 11.0f, 3.0f / 11.0f, 1.0f, 1.0f}},
};

// Nine significant digits are enough for a float to survive the trip through text: 8/11 as a float
// prints as 0.727272749 and reads back as the same value.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

class Lv2Apply : public ::testing::TestWithParam<Setting> {};

TEST_P(Lv2Apply, RendersTheSameSamplesAsTheVst2Plugin) {
    if (lv2test::builtWithSanitizer()) GTEST_SKIP() << "lv2apply cannot load a sanitizer build";
    ASSERT_TRUE(lv2test::haveTool("lv2apply"));
    tooltest::TempDir dir;
    const std::string in = dir.file("in.wav");
    tooltest::Audio audio;
    audio.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    audio.channels = 2;
    audio.sampleRate = 44100;
    uint32_t seed = 17;
    // 40000 interleaved values, that is 20000 stereo frames.
    for (int i = 0; i < 2 * 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        audio.samples.push_back(static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    }
    tooltest::writeAudio(in, audio);

    const float* v = GetParam().values;
    // Converted to float before printing, because control ports hold floats. The two switches
    // become plain 1 or 0, split at 0.5.
    const std::string hostValues[4] = {
        number(static_cast<float>(FilterHostUnits::gainToHost(v[0]))),
        number(static_cast<float>(FilterHostUnits::frequencyToHost(v[1]))),
        number(v[2] >= 0.5f ? 1.0 : 0.0), number(v[3] >= 0.5f ? 1.0 : 0.0)};
    const lv2test::Run lv2 =
        lv2test::runTool({"lv2apply", "-i", in, "-o", dir.file("lv2.wav"), "-c", "eq_gain",
                          hostValues[0], "-c", "eq_freq", hostValues[1], "-c", "eq_freq_x10",
                          hostValues[2], "-c", "active", hostValues[3], lv2test::pluginUri()});
    ASSERT_EQ(lv2.exitCode, 0) << lv2.out;

    // In the order of Setting::values, since the loop below pairs the two by index.
    const char* const NAMES[4] = {"EQ Gain", "EQ Freq", "EQ Freq x10", "Active"};
    std::vector<std::string> args = {"-p", tooltest::vodrinFilterPlugin(), in, "-o",
                                     dir.file("vst.wav")};
    for (int i = 0; i < 4; ++i) {
        args.push_back("--param");
        args.push_back(std::string(NAMES[i]) + "=" + number(v[i]));
    }
    const tooltest::ProcessResult vst = tooltest::runRender(args);
    ASSERT_EQ(vst.exitCode, 0) << vst.err;

    const tooltest::Audio a = tooltest::readAudio(dir.file("lv2.wav"));
    const tooltest::Audio b = tooltest::readAudio(dir.file("vst.wav"));
    // Equal sizes must be settled first, as the loop indexes both with one counter.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    // The sample count stands for "no difference"; the loop ends as soon as first holds a smaller
    // index.
    size_t first = a.samples.size();
    for (size_t i = 0; i < a.samples.size() && first == a.samples.size(); ++i)
        if (std::memcmp(&a.samples[i], &b.samples[i], sizeof(double)) != 0) first = i;
    EXPECT_EQ(first, a.samples.size()) << "first differing sample " << first;
}

std::string settingName(const ::testing::TestParamInfo<Setting>& info) {
    std::string name;
    // Test names allow no spaces or commas, so "table entries, x10" becomes "table_entries__x10".
    // Names must stay distinct after this. The cast is needed because isalnum is undefined for
    // negative char values.
    for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Settings, Lv2Apply, ::testing::ValuesIn(SETTINGS), settingName);

}  // namespace
