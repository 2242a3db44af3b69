// SPDX-License-Identifier: ISC
// The plug-in in a real host: a headless Ardour session renders a signal
// through it and saves its settings; the render must equal what the plug-in
// gives through vodrin-render for the same settings, and the settings must
// come back when Ardour reopens the session. One row per format build.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ArdourSession.h"
#ifdef VODRIN_LV2_BUNDLE_DIR
#include "FilterHostUnits.h"
#endif
#include "ToolTestSupport.h"

namespace {

// One parameter as both hosts address it: Ardour by its label in the
// format's own units, vodrin-render by the effect's name and normalised value.
struct Setting {
    std::string ardourKey;
    double ardourValue;
    std::string renderName;
    double normalised;
    int index;
};

struct FormatCase {
    std::string name;
    std::string format;   // ardour-session.sh --format
    std::string plugin;   // empty when this build is not made
    std::string lv2Path;  // LV2 bundle folder
    // Largest difference from the VST 2.4 render through vodrin-render; 0 where
    // Ardour's path (unity fader, centred stereo panner, float export) is
    // bit exact, as it is for LXVST.
    double tolerance;
    // Turns a normalised value into the units Ardour uses for this format
    // (null: the normalised value itself).
    double (*toArdour)(int index, double normalised) = nullptr;
};

void PrintTo(const FormatCase& fc, std::ostream* out) {
    *out << fc.name;
}

// Ardour cannot load a module built with a sanitizer runtime, and the module
// here is built with the same flags as this test.
bool builtWithSanitizer() {
#ifdef VODRIN_SANITIZED_BUILD
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::string builtVst() {
    const std::string path = tooltest::vodrinFilterPlugin();
    return tooltest::fileExists(path) ? path : "";
}

std::string builtVst3() {
#ifdef VODRIN_FILTER_VST3
    return tooltest::fileExists(VODRIN_FILTER_VST3 "/Contents/x86_64-linux/vodrin-filter.so")
               ? VODRIN_FILTER_VST3
               : "";
#else
    return "";
#endif
}

// LV2 ports and VST3 plain values carry the same model: "EQ Gain" in dB and
// "EQ Freq" in Hz, the switches as 0 or 1.
double plainValue(int index, double normalised) {
    const float p = static_cast<float>(normalised);
    if (index == 0) return static_cast<float>(FilterHostUnits::gainToHost(p));
    if (index == 1) return static_cast<float>(FilterHostUnits::frequencyToHost(p));
    return p >= 0.5f ? 1.0 : 0.0;
}

#ifdef VODRIN_LV2_BUNDLE_DIR

std::string builtLv2() {
    const std::string bundle = std::string(VODRIN_LV2_BUNDLE_DIR) + "/vodrin-filter.lv2";
    return tooltest::fileExists(bundle + "/vodrin-filter.so") ? "urn:zorvan:vodrin-filter" : "";
}
#endif

std::vector<FormatCase> formatCases() {
    return {
        {"lxvst", "lxvst", builtVst(), "", 0.0},
#ifdef VODRIN_LV2_BUNDLE_DIR
        {"lv2", "lv2", builtLv2(), VODRIN_LV2_BUNDLE_DIR, 0.0, plainValue},
#endif
        {"vst3", "vst3", builtVst3(), "", 0.0, plainValue},
    };
}

// Tilted up from a low corner: a setting far from flat, so a lost or stale
// parameter shows in the audio.
const std::vector<Setting> kTilt = {
    {"EQ Gain", 0.8125, "EQ Gain", 0.8125, 0},
    {"EQ Freq", 0.3, "EQ Freq", 0.3, 1},
};

// Every parameter away from its default, the switches included.
const std::vector<Setting> kAllMoved = {
    {"EQ Gain", 0.1875, "EQ Gain", 0.1875, 0},
    {"EQ Freq", 0.7, "EQ Freq", 0.7, 1},
    {"EQ Freq x10", 1.0, "EQ Freq x10", 1.0, 2},
    {"Active", 0.0, "Active", 0.0, 3},
};

double ardourValue(const FormatCase& fc, const Setting& s) {
    return fc.toArdour != nullptr ? fc.toArdour(s.index, s.normalised) : s.ardourValue;
}

// Half a second of two different channels: a tone and a deterministic noise.
tooltest::Audio testSignal() {
    tooltest::Audio audio;
    audio.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    audio.channels = 2;
    audio.sampleRate = 44100;
    uint32_t state = 12345;
    for (int f = 0; f < 22050; ++f) {
        for (int c = 0; c < 2; ++c) {
            state = state * 1664525u + 1013904223u;
            const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
            const double tone = std::sin(2.0 * M_PI * (c == 0 ? 440.0 : 3000.0) * f / 44100.0);
            audio.samples.push_back(static_cast<float>(0.35 * tone + 0.2 * noise));
        }
    }
    return audio;
}

ardourtest::SessionRequest request(const FormatCase& fc, const tooltest::TempDir& dir,
                                   const std::vector<Setting>& settings) {
    ardourtest::SessionRequest r;
    r.format = fc.format;
    r.plugin = fc.plugin;
    r.lv2Path = fc.lv2Path;
    r.input = dir.file("in.wav");
    r.output = dir.file("ardour.wav");
    for (const Setting& s : settings) r.params.emplace_back(s.ardourKey, ardourValue(fc, s));
    return r;
}

class ArdourFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        if (!ardourtest::ardourAvailable()) GTEST_SKIP() << "ardour7-lua is not installed";
        if (builtWithSanitizer()) GTEST_SKIP() << "Ardour cannot load a sanitizer build";
        if (GetParam().plugin.empty()) GTEST_SKIP() << GetParam().name << " build not made";
        if (builtVst().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
        tooltest::writeAudio(dir.file("in.wav"), testSignal());
    }
    tooltest::TempDir dir;
};

TEST_P(ArdourFormat, ExportEqualsTheDirectRender) {
    const FormatCase& fc = GetParam();
    const ardourtest::SessionResult session = ardourtest::runSession(request(fc, dir, kTilt));
    ASSERT_EQ(session.exitCode, 0) << session.log;

    std::vector<std::string> args{"-p", builtVst(), dir.file("in.wav"), "-o",
                                  dir.file("direct.wav")};
    for (const Setting& s : kTilt) {
        char value[32];
        std::snprintf(value, sizeof value, "%.9g", s.normalised);
        args.insert(args.end(), {"--param", s.renderName + "=" + value});
    }
    const tooltest::ProcessResult direct = tooltest::runRender(args);
    ASSERT_EQ(direct.exitCode, 0) << direct.err;

    const tooltest::Audio ardour = tooltest::readAudio(dir.file("ardour.wav"));
    const tooltest::Audio expected = tooltest::readAudio(dir.file("direct.wav"));
    ASSERT_EQ(ardour.frames(), expected.frames());
    ASSERT_EQ(ardour.channels, expected.channels);
    double largest = 0.0;
    for (size_t i = 0; i < expected.samples.size(); ++i)
        largest = std::max(largest, std::fabs(ardour.samples[i] - expected.samples[i]));
    EXPECT_LE(largest, fc.tolerance);
}

TEST_P(ArdourFormat, SettingsSurviveSaveAndReload) {
    const FormatCase& fc = GetParam();
    ardourtest::SessionRequest r = request(fc, dir, kAllMoved);
    r.reload = true;
    const ardourtest::SessionResult session = ardourtest::runSession(r);
    ASSERT_EQ(session.exitCode, 0) << session.log;
    for (const Setting& s : kAllMoved) {
        const auto found = std::find_if(
            session.parameters.begin(), session.parameters.end(),
            [&](const ardourtest::ReportedParameter& p) { return p.label == s.ardourKey; });
        ASSERT_NE(found, session.parameters.end()) << s.ardourKey << " not reported";
        EXPECT_EQ(static_cast<float>(found->value), static_cast<float>(ardourValue(fc, s)))
            << s.ardourKey;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, ArdourFormat, ::testing::ValuesIn(formatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return info.param.name;
                         });

}  // namespace
