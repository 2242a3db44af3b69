// SPDX-License-Identifier: ISC
// Each deliberate fault of the fake plug-in must be caught by the check meant
// for it, with a reason that names the fault; the fault-free build must pass.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "AllocProbeLink.h"
#include "XvfbDisplay.h"

namespace {

// The validator runs as a child of this test and inherits the display.
XvfbDisplay* const gDisplay = registerXvfbDisplay();

struct Outcome {
    int exitCode = -1;
    std::string output;
    // The line reporting `test`, or empty.
    std::string line(const std::string& test) const {
        size_t at = 0;
        while ((at = output.find(test + ":", at)) != std::string::npos) {
            size_t start = output.rfind('\n', at);
            start = start == std::string::npos ? 0 : start + 1;
            if (at == start + 5) {  // "PASS " and the like precede the name
                size_t end = output.find('\n', at);
                return output.substr(start,
                                     end == std::string::npos ? std::string::npos : end - start);
            }
            ++at;
        }
        return "";
    }
};

Outcome runCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
    int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

Outcome validate(const std::string& fault, const std::string& options) {
    return runCommand(std::string(VALIDATOR_PATH) + " " + FAKE_PLUGIN_DIR + "/fake_" + fault +
                      ".so " + options + " 2>/dev/null");
}

struct FaultCase {
    const char* fault;
    const char* options;
    const char* test;     // the check that must report it
    const char* verdict;  // "FAIL", or "INFO" where the fault is only reported
    const char* because;  // a part of the reason
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.fault << " -> " << c.test;
}

class CaughtFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CaughtFault, IsReportedByItsCheck) {
    const FaultCase& c = GetParam();
    Outcome outcome = validate(c.fault, c.options);
    std::string line = outcome.line(c.test);
    ASSERT_FALSE(line.empty()) << outcome.output;
    EXPECT_EQ(line.substr(0, 4), c.verdict) << line;
    EXPECT_NE(line.find(c.because), std::string::npos) << line;
    if (std::string(c.verdict) == "FAIL") {
        EXPECT_EQ(outcome.exitCode, 1);
    }
}

// The reasons are the validator's own words for each kind of fault; the
// numbers follow from the fake: 2 channels, one fault per block or sample.
const FaultCase kFaults[] = {
    {"HugeChannelCount", "", "load", "FAIL",
     "implausible counts in the effect record: 100000 inputs"},
    {"NameOverrun", "--only identity", "identity.effect-name", "FAIL", "past its 33-byte buffer"},
    {"DisplayUnterminated", "--only identity", "identity.parameter-displays", "FAIL",
     "no terminating zero within 9 bytes"},
    {"CrashOnVendor", "--only identity", "identity.vendor-string", "FAIL",
     "crashed with signal 11"},
    {"HangOnProduct", "--only identity --timeout 2", "identity.product-string", "FAIL", "hung"},
    {"DoubleFlagNoProc", "--only identity", "identity.flag-double", "FAIL",
     "no processDoubleReplacing"},
    {"NanOutput", "--only processing", "processing.rate-44100", "FAIL",
     "non-finite output samples"},
    {"UnwrittenOutput", "--only processing", "processing.block-sizes", "FAIL",
     "output samples not written"},
    {"RefusesLongBlocks", "--only transport", "transport.frames-above-block-size", "FAIL",
     "output samples not written"},
    {"WritePastBlock", "--only processing", "processing.rate-48000", "FAIL",
     "written outside the block"},
    {"DenormalTail", "--only processing", "processing.denormals", "FAIL",
     "subnormal output samples"},
    {"WrongLatency", "--only latency", "latency.rate-44100", "FAIL",
     "reports latency 10 but delays an impulse by 0"},
    {"BlockDependent", "--only split", "split.blocks-float", "FAIL", "changes the output"},
    {"InPlaceBroken", "--only split", "split.in-place-double", "FAIL", "aliasing the inputs"},
    {"ChunkOverread", "--only state", "state.round-trip-bank", "FAIL", "crashed with signal 11"},
    {"SharedState", "--only lifecycle", "lifecycle.independent-instances", "FAIL",
     "changed another's"},
    {"FlooringSwitch", "--only parameters", "parameters.read-back", "FAIL",
     "not its nearest step 1 of 2"},
    {"AutomateBadIndex", "--only sequence", "sequence.random-calls", "FAIL",
     "parameter indices it does not have"},
    // The crash note names the random step that crashed, and the seed replays it.
    {"CrashOnBypass", "--only sequence --seed 5", "sequence.random-calls", "FAIL",
     "at seed 5 step"},
    {"CrashOnBypass", "--only sequence --seed 5", "sequence.random-calls", "FAIL",
     "effSetBypass(1)"},
    // Process on one thread, parameters and chunks on a second, the editor on a third.
    {"CrashOnConcurrentChunk", "--only threads", "threads.three-threads", "FAIL",
     "crashed with signal 11"},
    {"TornByConcurrentChunk", "--only threads", "threads.three-threads", "FAIL",
     "parameter 0 reads nan"},
    // Automation on the audio thread while the second thread sets parameters.
    {"OneWriterOnly", "--only threads", "threads.three-threads", "FAIL",
     "unlike a fresh instance given the same final parameters"},
};

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    std::string name =
        std::string(info.param.fault) + "_" + info.param.verdict + "_" + std::to_string(info.index);
    if (std::string(info.param.options).find("--no-alloc") != std::string::npos)
        name += "_strict_alloc";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Validate, CaughtFault, ::testing::ValuesIn(kFaults), caseName);

// Plug-ins whose nature keeps a check from judging are reported, not failed,
// and a plug-in neutral only in bypass is measured there.
const FaultCase kReportedNotFailed[] = {
    {"NotNeutral", "--only latency", "latency.rate-44100", "INFO",
     "cannot be made neutral (peak 0.5 at delay 0)"},
    {"BypassNeutral", "--only latency", "latency.rate-44100", "PASS",
     "matches the impulse delay in soft bypass"},
    {"Generator", "--only processing", "processing.silence", "INFO", "a generator"},
    {"RandomOutput", "--only split", "split.determinism", "INFO", "not deterministic"},
    {"RandomOutput", "--only split", "split.blocks-float", "INFO", "random or reverberant plug-in"},
};

class ReportedNotFailed : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReportedNotFailed, GetsItsVerdict) {
    const FaultCase& c = GetParam();
    Outcome outcome = validate(c.fault, c.options);
    std::string line = outcome.line(c.test);
    ASSERT_FALSE(line.empty()) << outcome.output;
    EXPECT_EQ(line.substr(0, 4), c.verdict) << line;
    EXPECT_NE(line.find(c.because), std::string::npos) << line;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(Validate, ReportedNotFailed, ::testing::ValuesIn(kReportedNotFailed),
                         caseName);

// Audio-thread counts: the fake makes one malloc and one free, or one lock,
// in each of the 400 measured blocks.
const FaultCase kAudioThreadFaults[] = {
    {"AllocInProcess", "--only alloc", "alloc.audio-thread", "INFO",
     "400 malloc, 0 calloc, 0 realloc, 400 free, 0 mutex locks"},
    {"AllocInProcess", "--only alloc --no-alloc", "alloc.audio-thread", "FAIL", "400 malloc"},
    {"LockInProcess", "--only alloc --no-alloc", "alloc.audio-thread", "FAIL",
     "0 free, 400 mutex locks"},
};

class AudioThreadFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AudioThreadFault, IsCountedByTheProbe) {
    const FaultCase& c = GetParam();
    Outcome outcome = validate(c.fault, c.options);
    std::string line = outcome.line(c.test);
    ASSERT_FALSE(line.empty()) << outcome.output;
    if (vodrin::validate::sanitizerOwnsMalloc()) {
        EXPECT_EQ(line.substr(0, 4), "SKIP") << line;
        return;
    }
    EXPECT_EQ(line.substr(0, 4), c.verdict) << line;
    EXPECT_NE(line.find(c.because), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Validate, AudioThreadFault, ::testing::ValuesIn(kAudioThreadFaults),
                         caseName);

// The editor checks need the display; without one they are skipped.
const FaultCase kEditorFaults[] = {
    {"CrashOnEditOpen", "--only editor", "editor.open-idle-close", "FAIL",
     "crashed with signal 11"},
    {"EditorNoWindow", "--only editor", "editor.open-idle-close", "FAIL",
     "no child window appeared"},
};

class EditorFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EditorFault, IsReportedByTheEditorCheck) {
    if (gDisplay->name().empty()) GTEST_SKIP() << "no Xvfb";
    const FaultCase& c = GetParam();
    Outcome outcome = validate(c.fault, c.options);
    std::string line = outcome.line(c.test);
    ASSERT_FALSE(line.empty()) << outcome.output;
    EXPECT_EQ(line.substr(0, 4), c.verdict) << line;
    EXPECT_NE(line.find(c.because), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Validate, EditorFault, ::testing::ValuesIn(kEditorFaults), caseName);

// An editor that is slow but keeps answering is reported as slow, not hung:
// 100 openings of 15 ms each take longer than a budget of 1 s.
TEST(ValidateBudget, SlowEditorIsReportedAsSlowNotHung) {
    if (gDisplay->name().empty()) GTEST_SKIP() << "no Xvfb";
    Outcome outcome = validate("SlowEditor", "--only editor --timeout 1");
    EXPECT_EQ(outcome.line("editor.reopen-cycles").substr(0, 4), "PASS") << outcome.output;
    EXPECT_NE(outcome.output.find("\nINFO editor.reopen-cycles: took longer than 1 s ("),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("hung"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

TEST(ValidateClean, FaultFreeEditorPassesTheEditorChecks) {
    if (gDisplay->name().empty()) GTEST_SKIP() << "no Xvfb";
    Outcome outcome = validate("NoFault", "--only editor");
    for (const char* test :
         {"editor.open-idle-close", "editor.reopen-cycles", "editor.idle-while-processing",
          "editor.close-plugin-with-editor-open"})
        EXPECT_EQ(outcome.line(test).substr(0, 4), "PASS") << test << "\n" << outcome.output;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

TEST(ValidateClean, FaultFreePluginPassesEveryCheck) {
    Outcome outcome = validate("NoFault", "--no-alloc");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("FAIL "), std::string::npos) << outcome.output;
    // The checks that need a neutral, repeatable plug-in did run and pass.
    for (const char* test :
         {"latency.rate-44100", "split.blocks-float", "split.in-place-float",
          "state.round-trip-bank", "state.truncated", "parameters.read-back",
          "lifecycle.independent-instances", "processing.rate-384000", "sequence.random-calls"}) {
        EXPECT_EQ(outcome.line(test).substr(0, 4), "PASS") << test << "\n" << outcome.output;
    }
    // The last line is the summary alone, in the agreed form.
    std::string text = outcome.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_TRUE(std::regex_match(last, std::regex("[0-9]+ passed, 0 failed(, [0-9]+ skipped)?")))
        << last;
}

TEST(ValidateClean, MonoArrangementIsExercised) {
    Outcome outcome = validate("NoFault", "--only processing");
    EXPECT_EQ(outcome.line("processing.mono"), "") << "the fake accepts mono; no note expected";
    EXPECT_NE(outcome.line("processing.rate-8000").find("2 layout(s)"), std::string::npos)
        << outcome.output;
}

TEST(ValidateSeed, GivenSeedIsPrintedAndReplaysTheSameRun) {
    // The crash lands on the same random step each time the seed is given.
    Outcome first = validate("CrashOnBypass", "--only sequence --seed 77");
    Outcome again = validate("CrashOnBypass", "--only sequence --seed 77");
    EXPECT_NE(first.output.find("(seed 77)"), std::string::npos) << first.output;
    EXPECT_NE(first.line("sequence.random-calls").find("at seed 77 step"), std::string::npos)
        << first.output;
    EXPECT_EQ(first.output, again.output);
}

TEST(ValidateUsage, MissingPluginIsAUsageError) {
    FILE* pipe = popen(VALIDATOR_PATH " 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    std::string text;
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(text.find("usage:"), std::string::npos);
}

TEST(ValidateUsage, UnloadableFileFailsTheLoadCheck) {
    Outcome outcome;
    FILE* pipe = popen(VALIDATOR_PATH " /nonexistent/plugin.so 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(outcome.line("load").substr(0, 4), "FAIL") << outcome.output;
    EXPECT_NE(outcome.output.find("\n0 passed, 1 failed\n"), std::string::npos) << outcome.output;
}

// A bare file name is the file in the current folder, as for every subcommand,
// not a name for the loader to look up along its library path.
TEST(ValidateLoad, BareFileNameIsTheFileInTheCurrentFolder) {
    Outcome outcome = runCommand("cd " FAKE_PLUGIN_DIR " && " VALIDATOR_PATH
                                 " fake_NoFault.so --only identity 2>/dev/null");
    EXPECT_EQ(outcome.line("load").substr(0, 4), "PASS") << outcome.output;
}

// The validator reads its command line with the tools' one scanner:
// "--opt value" and "--opt=value", and a bad value named as such.
struct UsageCase {
    const char* options;
    int exitCode;
    const char* says;
};

class ValidateCommandLine : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ValidateCommandLine, IsReadLikeEverySubcommands) {
    const UsageCase& c = GetParam();
    Outcome outcome = runCommand(std::string(VALIDATOR_PATH) + " " + FAKE_PLUGIN_DIR +
                                 "/fake_NoFault.so " + c.options + " 2>&1");
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(
    Validate, ValidateCommandLine,
    ::testing::Values(UsageCase{"--seed=5 --only=identity", 0, "(seed 5)"},
                      UsageCase{"--seed 5 --only identity", 0, "(seed 5)"},
                      UsageCase{"--only identity --timeout=30", 0, "PASS identity.record"},
                      UsageCase{"--timeout 0", 2, "bad value \"0\" for --timeout"},
                      UsageCase{"--timeout=abc", 2, "bad value \"abc\" for --timeout"},
                      UsageCase{"--seed abc", 2, "bad value \"abc\" for --seed"},
                      UsageCase{"--seed -1", 2, "bad value \"-1\" for --seed"},
                      UsageCase{"--strict=yes", 2, "--strict takes no value"},
                      UsageCase{"--bogus", 2, "unknown option --bogus"},
                      UsageCase{"--help", 0, "Usage: vodrin-render validate PLUGIN [OPTIONS]"}));

}  // namespace
