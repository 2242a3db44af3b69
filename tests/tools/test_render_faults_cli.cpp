// SPDX-License-Identifier: ISC
// Renders that go wrong underneath the tool: NaN and infinity on their way to
// an encoder, inputs that shrink while they are read, empty inputs, and a
// plug-in that takes the whole process down. None may leave a broken file,
// a stray temporary file or a success that is not one.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FixtureProtocol.h"
#include "ToolTestSupport.h"

using tooltest::Audio;
using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

// Frames libsndfile reads from `path` to its end, or -1 when it cannot open it.
int64_t readableFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1;
    std::vector<double> buffer(static_cast<size_t>(1024 * info.channels));
    int64_t frames = 0;
    for (sf_count_t got = 0; (got = sf_readf_double(file, buffer.data(), 1024)) > 0;) frames += got;
    sf_close(file);
    return frames;
}

bool isTemporaryName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && contains(name, ".vodrin-");
}

std::vector<std::string> temporariesIn(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& name : tooltest::listDirectory(dir))
        if (isTemporaryName(name)) found.push_back(name);
    return found;
}

struct NonFiniteCase {
    const char* output;
    bool refuse;
};

// A float input with a NaN at frame 100 of the right channel and an infinity
// at frame 300 of the left; the good fixture passes both on, 37 frames later.
TEST(ToolsRenderFaults, NonFiniteSamplesNeverReachTheEncoder) {
    TempDir dir;
    Audio in = tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 2000, 440.0, 0.3);
    in.samples[100 * 2 + 1] = std::numeric_limits<double>::quiet_NaN();
    in.samples[300 * 2 + 0] = std::numeric_limits<double>::infinity();
    tooltest::writeAudio(dir.file("in.wav"), in);
    const std::string first = "frame " + std::to_string(100 + kFixtureLatency) + ", channel 2";
    const std::vector<NonFiniteCase> cases = {
        {"out.mp3", false}, {"out.flac", false}, {"out.ogg", false},
        {"out.wav", false}, {"out.mp3", true},   {"out.flac", true},
    };
    for (const NonFiniteCase& c : cases) {
        std::vector<std::string> arguments = {"-p", tooltest::fixturePlugin("good"),
                                              dir.file("in.wav"), "-o", dir.file(c.output)};
        if (c.refuse) arguments.push_back("--refuse-non-finite");
        const ProcessResult r = runRender(arguments);
        const std::string label = std::string(c.output) + (c.refuse ? " refused" : "");
        EXPECT_TRUE(temporariesIn(dir.path()).empty()) << label;
        if (c.refuse) {
            EXPECT_EQ(r.exitCode, 1) << label << "\n" << describe(r);
            EXPECT_TRUE(contains(r.err, "NaN or infinite sample at " + first)) << r.err;
            EXPECT_FALSE(tooltest::fileExists(dir.file(c.output))) << label;
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << label << "\n" << describe(r);
        EXPECT_TRUE(contains(r.err, "2 NaN or infinite sample(s), the first at " + first))
            << label << "\n"
            << r.err;
        EXPECT_GT(readableFrames(dir.file(c.output)), 0) << label;
        std::filesystem::remove(dir.file(c.output));
    }
    // In a float file the two samples are silence, and nothing else changed.
    ASSERT_EQ(runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o",
                         dir.file("out.wav")})
                  .exitCode,
              0);
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    EXPECT_EQ(out.at(100 + kFixtureLatency, 1), 0.0);
    EXPECT_EQ(out.at(300 + kFixtureLatency, 0), 0.0);
    EXPECT_FLOAT_EQ(out.at(200 + kFixtureLatency, 0), in.at(200, 0));
}

// No frames in, a valid file of no frames out, in every container: one the
// tool reads back itself.
TEST(ToolsRenderFaults, AnEmptyInputGivesAValidEmptyFile) {
    TempDir dir;
    tooltest::writeAudio(dir.file("empty.wav"),
                         tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0, 440, 0.3));
    const std::string plugin = tooltest::fixturePlugin("good");
    for (const char* output : {"out.flac", "out.mp3", "out.ogg", "out.wav", "out.aiff"}) {
        ProcessResult r = runRender({"-p", plugin, dir.file("empty.wav"), "-o", dir.file(output)});
        EXPECT_EQ(r.exitCode, 0) << output << "\n" << describe(r);
        EXPECT_EQ(readableFrames(dir.file(output)), 0) << output << " is no valid empty file";
        r = runRender({"-p", plugin, dir.file(output), "-o", dir.file("again.wav")});
        EXPECT_EQ(r.exitCode, 0) << output << " read back\n" << describe(r);
        EXPECT_EQ(readableFrames(dir.file("again.wav")), 0) << output;
    }
}

// An input cut shorter while it is being rendered fails the render, and the
// file the output was to replace stays as it was.
TEST(ToolsRenderFaults, AnInputThatShrinksWhileReadFailsTheRender) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                            8000, 32000, 50.0, 0.3));
    tooltest::writeBytes(dir.file("out.wav"), {'o', 'l', 'd'});
    // Cut to a tenth once the render has written into its temporary file.
    auto shrinkMidway = [&] {
        for (const std::string& name : temporariesIn(dir.path()))
            if (std::filesystem::file_size(dir.file(name)) > 4096) {
                std::filesystem::resize_file(dir.file("in.wav"), 44 + 3200 * 2);
                return true;
            }
        return false;
    };
    bool shrunk = false;
    const ProcessResult r =
        tooltest::runRenderAndSignal({"-p", tooltest::fixturePlugin("slow"), dir.file("in.wav"),
                                      "-o", dir.file("out.wav"), "--block", "64"},
                                     shrinkMidway, 0, shrunk);
    ASSERT_TRUE(shrunk) << "the render ended before the input could shrink\n" << describe(r);
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "of the 32000 frames it held when opened")) << r.err;
    EXPECT_EQ(tooltest::readBytes(dir.file("out.wav")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(temporariesIn(dir.path()).empty());
}

struct DeathCase {
    const char* name;
    FixtureDeath death;
    int exitCode;
    bool observable;  // whether the dying process can still remove its files
};

// A child the plug-in forks inherits the tool's clean-up; its exit must not
// take the render's own temporary file away.
TEST(ToolsRenderFaults, AForkedChildsExitLeavesTheRenderAlone) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                                            44100, 44100, 440.0, 0.3));
    const std::string choice = "2=" + std::to_string(static_cast<double>(kForkedChildExits) / 4.0);
    const ProcessResult r =
        runRender({"-p", tooltest::fixturePlugin("dying"), dir.file("in.wav"), "-o",
                   dir.file("out.wav"), "--block", "64", "--param", choice});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readAudio(dir.file("out.wav")).frames(), 44100);
    EXPECT_EQ(tooltest::listDirectory(dir.path()), (std::vector<std::string>{"in.wav", "out.wav"}));
}

class ToolsPluginDeath : public ::testing::TestWithParam<DeathCase> {};

// The plug-in ends the process midway. The old output stays; the temporary
// file goes with every death the tool sees, and a later run clears the one
// left by a death it cannot see, saying so.
TEST_P(ToolsPluginDeath, LeavesNoTemporaryFileForLong) {
    const DeathCase& c = GetParam();
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                                            44100, 44100, 440.0, 0.3));
    tooltest::writeBytes(dir.file("out.wav"), {'o', 'l', 'd'});
    const std::string choice = "2=" + std::to_string(static_cast<double>(c.death) / 4.0);
    ProcessResult r = runRender({"-p", tooltest::fixturePlugin("dying"), dir.file("in.wav"), "-o",
                                 dir.file("out.wav"), "--block", "64", "--param", choice});
    EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);
    EXPECT_EQ(tooltest::readBytes(dir.file("out.wav")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    const std::vector<std::string> left = temporariesIn(dir.path());
    EXPECT_EQ(left.size(), c.observable ? 0u : 1u) << describe(r);

    r = runRender(
        {"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o", dir.file("other.wav")});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    for (const std::string& name : left)
        EXPECT_TRUE(contains(r.err, "removed " + dir.file(name))) << r.err;
    EXPECT_TRUE(temporariesIn(dir.path()).empty());
    EXPECT_EQ(tooltest::listDirectory(dir.path()),
              (std::vector<std::string>{"in.wav", "other.wav", "out.wav"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsPluginDeath,
    ::testing::Values(DeathCase{"Segfault", kDieSegfault, 128 + SIGSEGV, true},
                      DeathCase{"Abort", kDieAbort, 128 + SIGABRT, true},
                      DeathCase{"Exit", kDieExit, 3, true},
                      DeathCase{"UnderscoreExit", kDieUnderscoreExit, 3, false}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

// A temporary name of the tool's pattern whose process is alive, or that
// belongs to another user, is not the tool's to remove.
TEST(ToolsRenderFaults, LiveOrForeignTemporariesStay) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"),
                         tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800, 50.0, 0.3));
    const std::string live = ".out.wav.vodrin-" + std::to_string(getpid()) + "-abcDEF";
    tooltest::writeBytes(dir.file(live), {'x'});
    tooltest::writeBytes(dir.file(".notes.vodrin-draft"), {'x'});
    const ProcessResult r = runRender(
        {"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o", dir.file("out.wav")});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_FALSE(contains(r.err, "removed")) << r.err;
    EXPECT_TRUE(tooltest::fileExists(dir.file(live)));
    EXPECT_TRUE(tooltest::fileExists(dir.file(".notes.vodrin-draft")));
}

}  // namespace
