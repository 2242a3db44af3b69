// SPDX-License-Identifier: ISC
// The validator on every format: the filter's VST3, LV2 and CLAP builds pass every
// group (the editor ones on the validator's own Xvfb when there is no
// display), and third-party VST3 and LV2 plug-ins from Debian end with a
// verdict for every check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

namespace {

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::TempDir;

// The report's check lines, and whether each starts with a verdict.
struct Report {
    std::vector<std::string> checks;
    std::vector<std::string> failures;
    bool everyLineJudged = true;
    bool summarised = false;
};

Report readReport(const std::string& out) {
    Report report;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("validating ", 0) == 0 || line.rfind("no X display", 0) == 0) continue;
        if (contains(line, " passed, ") && contains(line, " failed")) {
            report.summarised = true;
            continue;
        }
        const std::string verdict = line.substr(0, 5);
        if (verdict != "PASS " && verdict != "FAIL " && verdict != "SKIP " && verdict != "INFO ")
            report.everyLineJudged = false;
        report.checks.push_back(line);
        if (verdict == "FAIL ") report.failures.push_back(line);
    }
    return report;
}

// Without a display, as on a build machine.
ProcessResult validateWithoutDisplay(const std::string& plugin) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    ProcessResult result = tooltest::runRender({"validate", plugin});
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    return result;
}

bool hasCheck(const Report& report, const std::string& start) {
    for (const std::string& line : report.checks)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

TEST(ToolsValidateFormats, TheLv2BuildPassesEveryGroup) {
    const ProcessResult r = validateWithoutDisplay(VODRIN_FILTER_LV2_BUNDLE);
    const Report report = readReport(r.out);
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(report.failures.empty()) << describe(r);
    EXPECT_TRUE(report.everyLineJudged && report.summarised) << describe(r);
    EXPECT_TRUE(contains(r.out, "no X display: the editor checks run on a private Xvfb")) << r.out;
    for (const char* check : {"PASS editor.lv2-ui", "PASS lv2.ports", "PASS lv2.state-interface",
                              "PASS split.block-sizes", "PASS state.round-trip"})
        EXPECT_TRUE(hasCheck(report, check)) << check << "\n" << r.out;
#ifndef VODRIN_SANITIZED_BUILD  // where the sanitizer owns malloc, the probe cannot count
    EXPECT_TRUE(hasCheck(report, "PASS alloc.audio-thread")) << r.out;
#endif
    // Two threads were run, not three: said as INFO, never PASS.
    EXPECT_TRUE(hasCheck(report, "INFO threads.three-threads")) << r.out;
}

TEST(ToolsValidateFormats, TheVst3BuildPassesEveryGroup) {
    const ProcessResult r = validateWithoutDisplay(VODRIN_FILTER_VST3_BUNDLE);
    const Report report = readReport(r.out);
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(report.failures.empty()) << describe(r);
    EXPECT_TRUE(report.everyLineJudged && report.summarised) << describe(r);
    for (const char* check :
         {"PASS editor.vst3-view", "PASS vst3.interfaces", "PASS vst3.parameter-flags",
          "PASS vst3.bypass-in-state", "PASS split.block-sizes", "PASS state.round-trip",
          "PASS latency.impulse"})
        EXPECT_TRUE(hasCheck(report, check)) << check << "\n" << r.out;
}

TEST(ToolsValidateFormats, TheClapBuildPassesEveryGroup) {
    const ProcessResult r = validateWithoutDisplay(VODRIN_FILTER_CLAP_MODULE);
    const Report report = readReport(r.out);
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(report.failures.empty()) << describe(r);
    EXPECT_TRUE(report.everyLineJudged && report.summarised) << describe(r);
    for (const char* check :
         {"PASS editor.clap-gui", "PASS clap.descriptor", "PASS clap.extensions",
          "PASS clap.params", "PASS clap.state", "PASS clap.latency", "PASS clap.audio-ports",
          "PASS split.block-sizes", "PASS state.round-trip", "PASS latency.impulse"})
        EXPECT_TRUE(hasCheck(report, check)) << check << "\n" << r.out;
#ifndef VODRIN_SANITIZED_BUILD  // where the sanitizer owns malloc, the probe cannot count
    EXPECT_TRUE(hasCheck(report, "PASS alloc.audio-thread")) << r.out;
#endif
}

// Without a display and without Xvfb to start, the threads check runs two
// threads instead of three, and says so: INFO, never PASS.
TEST(ToolsValidateFormats, AThreadsCheckWithoutItsEditorThreadIsNoPass) {
    TempDir noPrograms;
    const char* display = std::getenv("DISPLAY");
    const char* path = std::getenv("PATH");
    const std::string savedDisplay = display ? display : "", savedPath = path ? path : "";
    unsetenv("DISPLAY");
    setenv("PATH", noPrograms.path().c_str(), 1);
    const ProcessResult r =
        tooltest::runRender({"validate", tooltest::vodrinFilterPlugin(), "--only", "threads"});
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(contains(r.out, "no X display, and no private Xvfb")) << describe(r);
    const Report report = readReport(r.out);
    EXPECT_TRUE(hasCheck(report, "INFO threads.three-threads")) << describe(r);
    EXPECT_TRUE(contains(r.out, "the three-thread case was not run")) << describe(r);
    EXPECT_FALSE(hasCheck(report, "PASS threads.three-threads")) << describe(r);
}

// Third-party plug-ins: whatever the verdicts, each check ends with one and
// the run with its summary, exit 0 or 1.
class ToolsValidateThirdParty : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolsValidateThirdParty, EveryCheckEndsWithAVerdict) {
    const std::string plugin = GetParam();
    if (plugin.rfind("/", 0) == 0 && !tooltest::fileExists(plugin))
        GTEST_SKIP() << plugin << " is not installed";
    tooltest::ThirdPartyLeakScope leaks;
    const ProcessResult r = validateWithoutDisplay(plugin);
    if (r.exitCode == 1 && contains(r.err, "no LV2 plug-in"))
        GTEST_SKIP() << plugin << " is not installed";
    const Report report = readReport(r.out);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << describe(r);
    EXPECT_TRUE(report.summarised) << describe(r);
    EXPECT_TRUE(report.everyLineJudged) << describe(r);
    EXPECT_GT(report.checks.size(), 20u) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsValidateThirdParty,
                         ::testing::Values("/usr/lib/vst3/ZamEQ2.vst3",
                                           "/usr/lib/vst3/ZamDelay.vst3",
                                           "/usr/lib/vst3/ZaMultiComp.vst3", "urn:zamaudio:ZamEQ2",
                                           "http://lsp-plug.in/plugins/lv2/compressor_stereo",
                                           "http://gareus.org/oss/lv2/fil4#stereo"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name.substr(name.size() > 30 ? name.size() - 30 : 0);
                         });

}  // namespace
