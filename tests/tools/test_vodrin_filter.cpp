// SPDX-License-Identifier: ISC
// vodrin-render against this project's own plug-in module.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <string>

#include "ToolTestSupport.h"

using tooltest::Audio;
using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

// Runs vodrin-render in its info, render, params and chunk uses against the built plug-in and
// judges it by exit code, printed text and the files it writes. Each test first asks for the
// module's path; an empty string, returned when the file does not exist, turns the test into a
// skip instead of a failure. Tests that need files keep them in a TempDir of their own, so nothing
// carries over between tests. The audio tests send a generated sine through a WAV file and the
// renderer, then read the result back to measure it.
std::string plugin() {
    const std::string path = tooltest::vodrinFilterPlugin();
    return tooltest::fileExists(path) ? path : "";
}

TEST(ToolsVodrinBasics, InfoShowsTheIdentity) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    const ProcessResult r = runRender({"info", plugin()});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The parts are matched with their spacing, so a change in column alignment fails here too.
    // The ID is its four characters as ASCII bytes, first one highest: h=0x68, z=0x7a, q=0x71,
    // k=0x6b.
    for (const char* part : {"effect name:    \"vodrin filter\"", "vendor:         \"zorvan\"",
                             "product:        \"zorvan vodrin filter\"", "vendor version: 1000",
                             "unique ID:      'hzqk' (0x687a716b)", "category:       effect (1)",
                             "inputs:         2", "outputs:        2", "latency:        16 samples",
                             "programChunks", "canDoubleReplacing", "chunk: 56 bytes"})
        EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
}

// Switched off, the filter is a clean 16-sample delay: compensated, the output
// is the input to the last bit, in both precisions.
TEST(ToolsVodrinBasics, InactiveCompensatedIsTheInput) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    // The first entry does not name a precision: it leaves the tool at its default one, while the
    // second asks for double.
    for (const char* precision : {"--block=512", "--double"}) {
        TempDir dir;
        const Audio source =
            tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 9000, 440.0, 0.5);
        tooltest::writeAudio(dir.file("in.wav"), source);
        const ProcessResult r =
            runRender({"-p", plugin(), dir.file("in.wav"), "-o", dir.file("out.wav"), "--param",
                       "Active=0", "--compensate-latency", precision});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        EXPECT_TRUE(contains(r.err, "latency: 16 samples (compensated)")) << r.out;
        // The input is read back from disk rather than taken from source, so both sides of the
        // exact comparison have been through a file.
        const Audio expected = tooltest::readAudio(dir.file("in.wav"));
        EXPECT_EQ(tooltest::readAudio(dir.file("out.wav")).samples, expected.samples) << precision;
    }
}

// At the flat gain the filter passes a sine at its level, and with
// compensation the output lines up with the input (best lag 0).
TEST(ToolsVodrinBasics, FlatSettingPassesAnAlignedSine) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    const Audio source =
        tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 22050, 1000.0, 0.5);
    tooltest::writeAudio(dir.file("in.wav"), source);
    const ProcessResult r =
        runRender({"-p", plugin(), dir.file("in.wav"), "-o", dir.file("out.wav"), "--param",
                   "EQ Gain=0.5", "--compensate-latency"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio result = tooltest::readAudio(dir.file("out.wav"));
    ASSERT_EQ(result.frames(), source.frames());
    // The window skips the first 2000 and last 2050 frames, keeping the edges of the render out of
    // the level. The 0.5 dB tolerance allows a ratio from about 0.944 to 1.059.
    const double ratio =
        tooltest::rms(result, 0, 2000, 20000) / tooltest::rms(source, 0, 2000, 20000);
    EXPECT_NEAR(20.0 * std::log10(ratio), 0.0, 0.5);
    // Lies outside the searched range: if NaN samples make every error NaN, no comparison below
    // succeeds and this value fails the test.
    int bestLag = 999;
    double bestError = std::numeric_limits<double>::infinity();
    // A positive lag means a late output, so an uncompensated 16-sample delay would show up as 16.
    // The 41 lags span less than one period of the sine (44.1 samples), so no second alignment can
    // match equally well. Indices stay within 1980 to 20019 of the 22050 frames.
    for (int lag = -20; lag <= 20; ++lag) {
        double error = 0.0;
        for (int64_t i = 2000; i < 20000; ++i) {
            const double d = result.at(i + lag, 0) - source.at(i, 0);
            error += d * d;
        }
        if (error < bestError) {
            bestError = error;
            bestLag = lag;
        }
    }
    EXPECT_EQ(bestLag, 0);
}

TEST(ToolsVodrinBasics, TiltChangesTheBalance) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    tooltest::writeAudio(dir.file("low.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                                             44100, 22050, 50.0, 0.25));
    tooltest::writeAudio(dir.file("high.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                                              44100, 22050, 12000.0, 0.25));
    // The output name depends on the gain alone, so the high tone overwrites the low tone's files;
    // this works because each result is read before the lambda returns.
    auto level = [&](const std::string& in, const char* gain) {
        const std::string out = dir.file(std::string("out-") + gain + ".wav");
        const ProcessResult r = runRender(
            {"-p", plugin(), dir.file(in), "-o", out, "--param", std::string("EQ Gain=") + gain});
        // ASSERT_EQ cannot be used here, since it returns void and the lambda returns a double.
        EXPECT_EQ(r.exitCode, 0) << describe(r);
        const Audio a = tooltest::readAudio(out);
        // Skips the first 0.1 s. An empty result counts as 0.0, and two of those fail the strict
        // comparisons below.
        return a.frames() > 0 ? tooltest::rms(a, 0, 4410, a.frames()) : 0.0;
    };
    // The low end of the range lifts lows and cuts highs; the top does the reverse.
    EXPECT_GT(level("low.wav", "0"), level("low.wav", "1"));
    EXPECT_LT(level("high.wav", "0"), level("high.wav", "1"));
}

TEST(ToolsVodrinBasics, ParametersAreFoundByTheirFullNames) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    const ProcessResult r =
        runRender({"params", plugin(), "--param", "EQ Freq x10=1", "--param", "active=0"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The closing quote ties the match to the end of the printed name.
    const std::string x10 = tooltest::lineWith(r.out, "x10\" label=");
    EXPECT_TRUE(contains(x10, "display=\"On\" value=1.000000")) << r.out;
    const std::string active = tooltest::lineWith(r.out, "name=\"Active\"");
    EXPECT_TRUE(contains(active, "display=\"Off\" value=0.000000")) << r.out;
}

TEST(ToolsVodrinBasics, ChunkRoundTrip) {
    if (plugin().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    ProcessResult r = runRender(
        {"chunk", plugin(), "--param", "EQ Gain=0.25", "--save-chunk", dir.file("a.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.out, "chunk: 56 bytes")) << r.out;
    // No --param is given this time, so the 0.25 can reach b.chunk only by way of a.chunk.
    r = runRender(
        {"chunk", plugin(), "--chunk", dir.file("a.chunk"), "--save-chunk", dir.file("b.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readBytes(dir.file("a.chunk")), tooltest::readBytes(dir.file("b.chunk")));
    // Saved with neither a parameter nor a chunk given, as the reference for the cut chunk below.
    ASSERT_EQ(runRender({"chunk", plugin(), "--save-chunk", dir.file("default.chunk")}).exitCode,
              0);

    // Cut inside the values, the header still present: accepted, but no value is
    // read, so the state stays the default one.
    const std::vector<uint8_t> saved = tooltest::readBytes(dir.file("a.chunk"));
    tooltest::writeBytes(dir.file("cut.chunk"),
                         std::vector<uint8_t>(saved.begin(), saved.begin() + 30));
    r = runRender({"chunk", plugin(), "--chunk", dir.file("cut.chunk"), "--save-chunk",
                   dir.file("after-cut.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readBytes(dir.file("after-cut.chunk")),
              tooltest::readBytes(dir.file("default.chunk")));

    // Shorter than one word: refused by the plug-in, reported, not crashed
    // (--raw-chunk: the tool's own check would refuse it first, for its missing tag).
    tooltest::writeBytes(dir.file("tiny.chunk"),
                         std::vector<uint8_t>(saved.begin(), saved.begin() + 3));
    r = runRender({"chunk", plugin(), "--chunk", dir.file("tiny.chunk"), "--raw-chunk"});
    // The exact code and the message are checked together, so a failure for some other reason does
    // not pass as a refusal.
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "refused the chunk")) << r.err;
}

}  // namespace
