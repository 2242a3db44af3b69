// SPDX-License-Identifier: ISC
// vodrin-render run as a process: exit codes and messages for bad input,
// format round trips, parameters, chunks, latency and the demo.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <map>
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

// An impulse file: every channel is 0 except one sample per channel.
Audio impulses(int format, int channels, int rate, int64_t frames) {
    Audio audio;
    audio.format = format;
    audio.channels = channels;
    audio.sampleRate = rate;
    // Samples are interleaved, so the buffer holds frames times channels values, and frame f of
    // channel c sits at f * channels + c.
    audio.samples.assign(static_cast<size_t>(frames * channels), 0.0);
    // Each channel gets its impulse at a different frame, 10, 13, 16 and so on, so swapped or
    // mixed channels show up. In stereo, channel 1 is set at index 13 * 2 + 1 = 27. The file must
    // have more than 10 + 3 * (channels - 1) frames.
    for (int c = 0; c < channels; ++c)
        audio.samples[static_cast<size_t>((10 + 3 * c) * channels + c)] = 0.5;
    return audio;
}

// The name becomes part of the googletest test name, so it must be unique in the table and hold
// only letters and digits.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;  // "{dir}" and "{fixture:VARIANT}" are replaced
    int exitCode;
    const char* message;  // expected in stderr
};

// Every case gets its own temporary folder with the same set of good and damaged files, so a file
// left by one case cannot affect another.
class ToolsCliFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        tooltest::writeAudio(dir.file("stereo.wav"),
                             impulses(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 4000));
        // One channel more than the "good" plug-in accepts, for the TooManyChannels case.
        tooltest::writeAudio(dir.file("three.wav"),
                             impulses(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 44100, 4000));
        // Starts with the RIFF and WAVE marks, but only junk follows, so recognising the file type
        // is not enough to read it. The NotAPlugin case also passes it as a plug-in.
        tooltest::writeBytes(dir.file("broken.wav"), {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V',
                                                      'E', 'j', 'u', 'n', 'k'});
        // Six bytes, where a full chunk of the fixture plug-in has 16, so the plug-in has to
        // refuse it.
        tooltest::writeBytes(dir.file("short.chunk"), {'F', 'X', 'C', 'K', 0, 0});
        // This file exists but has no bytes, which must give another message than the missing
        // none.chunk.
        tooltest::writeBytes(dir.file("empty.chunk"), {});
    }

    // Turns the placeholders of the table into real paths. This has to wait until the test runs,
    // because the temporary folder does not exist when the table is written down.
    std::vector<std::string> expand(const std::vector<std::string>& arguments) const {
        static const std::string kDir = "{dir}";
        static const std::string kFixture = "{fixture:";
        std::vector<std::string> out;
        for (std::string a : arguments) {
            // The placeholder must be the whole argument. For "{fixture:good}", 14 characters with
            // a 9-character prefix, substr(9, 4) yields "good". An empty argument fails the
            // comparison first, so back() is not called on it.
            if (a.compare(0, kFixture.size(), kFixture) == 0 && a.back() == '}')
                a = tooltest::fixturePlugin(
                    a.substr(kFixture.size(), a.size() - kFixture.size() - 1));
            // Replaces every occurrence, wherever it stands in the argument. The search restarts
            // from the front each time and ends because the folder's path does not itself contain
            // "{dir}".
            for (size_t at = a.find(kDir); at != std::string::npos; at = a.find(kDir))
                a.replace(at, kDir.size(), dir.path());
            out.push_back(a);
        }
        return out;
    }

    TempDir dir;
};

TEST_P(ToolsCliFailures, ExitWithAClearMessageAndLeaveNoOutput) {
    const FailureCase& c = GetParam();
    // The temporary folder is passed along as well, so that relative names such as a.wav in the
    // TwoInputs case do not refer to the folder the tests were started in.
    const ProcessResult r = runRender(expand(c.arguments), dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);
    // The message goes through expand too, because the UnwritableOutput case expects the full path
    // of the output in it.
    EXPECT_TRUE(contains(r.err, expand({c.message}).front())) << describe(r);
    // The cases that name an output mostly use out.wav in this folder, so a partly written file
    // from a failed run would be found here.
    EXPECT_FALSE(tooltest::fileExists(dir.file("out.wav")))
        << "a failed render left its output behind";
}

// Stays a placeholder in the table; expand looks up the plug-in's path when a case runs.
const std::string kGood = "{fixture:good}";

// Exit code 2 stands for a mistake on the command line, including an unknown parameter or a value
// outside its range; 1 stands for a plug-in, chunk or audio file that cannot be used. Many rows
// give no input file, which is allowed: the demo signal is then rendered, so the failure must come
// from the plug-in, the chunk or the output. A new row needs a code that follows this split.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsCliFailures,
    ::testing::Values(
        FailureCase{"UnknownOption", {"--frobnicate"}, 2, "unknown option --frobnicate"},
        FailureCase{"TwoInputs",
                    {"-p", kGood, "a.wav", "b.wav", "-o", "{dir}/out.wav"},
                    2,
                    "one input file"},
        FailureCase{"MissingOutputName", {"-p", kGood, "{dir}/stereo.wav"}, 2, "-o FILE"},
        FailureCase{"OutputOverInput",
                    {"-p", kGood, "{dir}/stereo.wav", "-o", "{dir}/stereo.wav"},
                    2,
                    "overwrite"},
        FailureCase{"MissingPlugin",
                    {"-p", "{dir}/none.so", "-o", "{dir}/out.wav"},
                    1,
                    "cannot load plug-in"},
        FailureCase{"NotAPlugin",
                    {"-p", "{dir}/broken.wav", "-o", "{dir}/out.wav"},
                    1,
                    "cannot load plug-in"},
        FailureCase{"NoEntry",
                    {"-p", "{fixture:no_entry}", "-o", "{dir}/out.wav"},
                    1,
                    "neither VSTPluginMain nor main"},
        FailureCase{"NullEntry",
                    {"-p", "{fixture:null_entry}", "-o", "{dir}/out.wav"},
                    1,
                    "returned no effect"},
        FailureCase{
            "WrongMagic", {"-p", "{fixture:bad_magic}", "-o", "{dir}/out.wav"}, 1, "wrong magic"},
        FailureCase{
            "HugeCounts", {"info", "{fixture:huge_counts}"}, 1, "impossible channel counts"},
        FailureCase{"NegativeLatency",
                    {"-p", "{fixture:nonsense}", "-o", "{dir}/out.wav"},
                    1,
                    "impossible latency"},
        FailureCase{
            "ChunkWithoutData", {"chunk", "{fixture:nonsense}"}, 1, "chunk size but no chunk"},
        FailureCase{"MissingInput",
                    {"-p", kGood, "{dir}/none.wav", "-o", "{dir}/out.wav"},
                    1,
                    "cannot read audio file"},
        FailureCase{"BrokenInput",
                    {"-p", kGood, "{dir}/broken.wav", "-o", "{dir}/out.wav"},
                    1,
                    "cannot read audio file"},
        FailureCase{"TooManyChannels",
                    {"-p", kGood, "{dir}/three.wav", "-o", "{dir}/out.wav"},
                    1,
                    "too many channels"},
        FailureCase{
            "UnknownParameter",
            {"-p", kGood, "--param", "Nope=0.5", "-o", "{dir}/out.wav"},
            2,
            "unknown parameter \"Nope\"; the plug-in's parameters are: 0 \"Gain\", 1 \"Mix\""},
        FailureCase{"ParameterOutOfRange",
                    {"-p", kGood, "--param", "Gain=2", "-o", "{dir}/out.wav"},
                    2,
                    "from 0 to 1"},
        FailureCase{"TruncatedChunk",
                    {"-p", kGood, "--chunk", "{dir}/short.chunk", "-o", "{dir}/out.wav"},
                    1,
                    "refused the chunk"},
        FailureCase{"EmptyChunk",
                    {"-p", kGood, "--chunk", "{dir}/empty.chunk", "-o", "{dir}/out.wav"},
                    1,
                    "is empty"},
        FailureCase{"MissingChunk",
                    {"-p", kGood, "--chunk", "{dir}/none.chunk", "-o", "{dir}/out.wav"},
                    1,
                    "cannot open"},
        FailureCase{"UnwritableOutput",
                    {"-p", kGood, "-o", "{dir}/no/such/dir/out.wav"},
                    1,
                    "cannot write {dir}/no/such/dir/out.wav: No such file or directory"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ToolsCliBasics, HelpListsTheCommands) {
    const ProcessResult r = runRender({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part :
         {"Usage:", "render", "demo", "info", "params", "chunk", "help COMMAND", "Exit codes"})
        EXPECT_TRUE(contains(r.out, part)) << part;
    // The word and the option must print the same text, so checking the contents once covers both.
    EXPECT_EQ(runRender({"help"}).out, r.out);
}

TEST(ToolsCliBasics, RenderHelpListsItsOptions) {
    const ProcessResult r = runRender({"render", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part : {"Usage: vodrin-render render", "--block", "--double", "--param",
                             "--chunk", "--save-chunk", "--compensate-latency", "demo"})
        EXPECT_TRUE(contains(r.out, part)) << part;
    EXPECT_EQ(runRender({"render", "-h"}).out, r.out);
}

#ifdef TOOLS_HAVE_VALIDATE
// "validate" goes to the validator, not to render as an input file name.
TEST(ToolsCliBasics, ValidateIsDispatchedToTheValidator) {
    EXPECT_TRUE(contains(runRender({"--help"}).out, "validate"))
        << "validate missing from the command table";
    // Run without arguments, so the validator may well report an error. The exact exit code is
    // left open, and the test only rules out a crash and the messages that render would give.
    const ProcessResult r = runRender({"validate"});
    EXPECT_LT(r.exitCode, 128) << describe(r);  // no crash
    EXPECT_FALSE(contains(r.err, "give the output file") ||
                 contains(r.err, "cannot read audio file"))
        << describe(r);
}
#endif

// The extension has to agree with the container in format, such as "flac" with SF_FORMAT_FLAC,
// because it names both files and the output is expected in the same format as the input.
struct FormatCase {
    const char* name;
    const char* extension;
    int format;
    int channels;
    int rate;
};

class ToolsCliFormatRoundTrip : public ::testing::TestWithParam<FormatCase> {};

// The fixture is a pure delay at unity gain, so with compensation the output
// must equal the input exactly, in the input's own format.
TEST_P(ToolsCliFormatRoundTrip, KeepsFormatRateChannelsLengthAndSamples) {
    const FormatCase& c = GetParam();
    TempDir dir;
    const std::string in = dir.file(std::string("in.") + c.extension);
    const std::string out = dir.file(std::string("out.") + c.extension);
    const Audio source = tooltest::sine(c.format, c.channels, c.rate, 5000, 997.0, 0.4);
    tooltest::writeAudio(in, source);
    // The input is read back instead of comparing with source, because storing the sine in 16 or
    // 24 bits already rounds its samples.
    const Audio expected = tooltest::readAudio(in);  // after the format's own quantisation

    // 5000 frames make exactly 50 blocks of 100. The plug-in's delay still holds the last samples
    // when the input ends, so the host must process further to deliver them.
    const ProcessResult r = runRender({"-p", tooltest::fixturePlugin("good"), in, "-o", out,
                                       "--compensate-latency", "--block", "100"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio result = tooltest::readAudio(out);
    EXPECT_EQ(result.format, c.format);
    EXPECT_EQ(result.channels, c.channels);
    EXPECT_EQ(result.sampleRate, c.rate);
    // Fatal, since the loop below walks both sample arrays with one index and would make no sense
    // for different lengths.
    ASSERT_EQ(result.frames(), expected.frames());
    // One step of a 24-bit sample is about 1.2e-7, so the tolerance of 1e-9 lets no sample differ
    // by even one step.
    for (size_t i = 0; i < expected.samples.size(); ++i)
        ASSERT_NEAR(result.samples[i], expected.samples[i], 1e-9) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsCliFormatRoundTrip,
    ::testing::Values(
        FormatCase{"WavPcm16Mono", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100},
        FormatCase{"WavFloatStereo", "wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000},
        FormatCase{"WavPcm24Stereo", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 88200},
        FormatCase{"FlacPcm16Mono", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050},
        FormatCase{"FlacPcm24Stereo", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 96000},
        FormatCase{"AiffPcm16Stereo", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100},
        FormatCase{"AiffPcm24Mono", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 32000}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// shift is the number of frames by which the impulses are expected to arrive late in the output: 0
// when the host compensates, the full plug-in latency when it does not.
struct AlignCase {
    const char* name;
    std::vector<std::string> extra;
    int64_t shift;
};

class ToolsCliLatency : public ::testing::TestWithParam<AlignCase> {};

TEST_P(ToolsCliLatency, ReportsAndOptionallyCompensatesTheDelay) {
    TempDir dir;
    // Float samples hold 0.5 exactly, so the output can be compared with EXPECT_EQ below.
    const Audio source = impulses(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 1000);
    tooltest::writeAudio(dir.file("in.wav"), source);
    std::vector<std::string> arguments{"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"),
                                       "-o", dir.file("out.wav")};
    arguments.insert(arguments.end(), GetParam().extra.begin(), GetParam().extra.end());
    const ProcessResult r = runRender(arguments);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The latency is reported on stderr in every case, whether or not it is compensated.
    EXPECT_TRUE(contains(r.err, "latency: " + std::to_string(kFixtureLatency) + " samples"))
        << r.err;
    const Audio result = tooltest::readAudio(dir.file("out.wav"));
    // The output keeps the input's length even without compensation, so the delayed end is cut
    // off. The impulses sit near the start and stay inside the 1000 frames.
    ASSERT_EQ(result.frames(), source.frames());
    for (int c = 0; c < 2; ++c) {
        // The frame where impulses() put this channel's sample, moved by the expected shift.
        // Channel 1 without compensation is expected at 13 + kFixtureLatency.
        const int64_t at = 10 + 3 * c + GetParam().shift;
        EXPECT_EQ(result.at(at, c), 0.5) << "channel " << c;
        // A single sample of 0.5 among 1000 frames has an RMS of 0.5 / sqrt(1000), about 0.0158.
        // Any further audible sample would raise it, so this finds echoes and leftovers that the
        // check of one frame misses.
        EXPECT_NEAR(tooltest::rms(result, c, 0, result.frames()), 0.5 / std::sqrt(1000.0),
                    1e-12);  // nothing else
    }
}

// A block of 7 frames is shorter than the delay, so each impulse crosses several blocks before it
// comes out, here in double precision. With 64 frames the uncompensated path runs as well.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsCliLatency,
    ::testing::Values(
        AlignCase{"Compensated", {"--compensate-latency"}, 0},
        AlignCase{"CompensatedDouble", {"--compensate-latency", "--double", "--block", "7"}, 0},
        AlignCase{"Uncompensated", {"--block", "64"}, kFixtureLatency}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(ToolsCliBasics, ParametersSetByNameOrIndexReadBack) {
    // "gain" matches "Gain" although the case differs, and the "1" before the equals sign picks
    // the parameter by index, here "Mix".
    const ProcessResult r = runRender(
        {"params", tooltest::fixturePlugin("good"), "--param", "gain=0.125", "--param", "1=1"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The display text comes out as whole percent, so 0.125 shows as 12, while value keeps six
    // decimals.
    EXPECT_TRUE(contains(
        r.out, "param 0: name=\"Gain\" label=\"dB\" display=\"12\" value=0.125000 automatable=yes"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "param 1: name=\"Mix\" label=\"%\" display=\"100\" value=1.000000"))
        << r.out;
    // The properties line describes "Mix" with its longer and shorter labels.
    EXPECT_TRUE(contains(r.out, "properties: flags=isSwitch usesIntegerMinMax label=\"Mix amount\" "
                                "shortLabel=\"mix\" min=0 max=1"))
        << r.out;
}

TEST(ToolsCliBasics, ChunkSavedAndRestoredGivesTheSameState) {
    TempDir dir;
    const std::string plugin = tooltest::fixturePlugin("good");
    // Gain is set before the chunk is saved, so the file holds 0.25 and not the plug-in's default.
    ProcessResult r =
        runRender({"chunk", plugin, "--param", "Gain=0.25", "--save-chunk", dir.file("a.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // 'FXCK' stored little-endian, then 0.25f = 0x3e800000 little-endian.
    EXPECT_TRUE(contains(r.out, "chunk: 16 bytes\n00000000 4b 43 58 46 00 00 80 3e")) << r.out;
    // A new process loads the file, so the state can only come from a.chunk. If the plug-in
    // ignored it, b.chunk would hold another gain.
    r = runRender(
        {"chunk", plugin, "--chunk", dir.file("a.chunk"), "--save-chunk", dir.file("b.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readBytes(dir.file("a.chunk")), tooltest::readBytes(dir.file("b.chunk")));
    // Reads the gain through the parameter list as well, which shows that the loaded chunk changes
    // what the plug-in reports and not just the bytes it saves.
    r = runRender({"params", plugin, "--chunk", dir.file("a.chunk")});
    EXPECT_TRUE(contains(r.out, "name=\"Gain\" label=\"dB\" display=\"25\" value=0.250000"))
        << r.out;
}

TEST(ToolsCliBasics, RenderRestoresTheChunkAndSavesItAfterwards) {
    TempDir dir;
    const std::string plugin = tooltest::fixturePlugin("good");
    tooltest::writeAudio(dir.file("in.wav"),
                         impulses(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 500));
    // Prepares the chunk in a separate run; the render below gets no --param, so its gain has to
    // come from this file.
    ASSERT_EQ(
        runRender({"chunk", plugin, "--param", "Gain=0.25", "--save-chunk", dir.file("a.chunk")})
            .exitCode,
        0);
    const ProcessResult r = runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("out.wav"),
                                       "--chunk", dir.file("a.chunk"), "--compensate-latency",
                                       "--save-chunk", dir.file("b.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // Compensation keeps the impulse at frame 10, where impulses() placed it for channel 0.
    EXPECT_EQ(tooltest::readAudio(dir.file("out.wav")).at(10, 0),
              0.25);  // gain 0.25 * 2 = 0.5 times 0.5
    // The chunk is saved after rendering, so equal bytes mean that processing audio left the
    // plug-in's state as it was.
    EXPECT_EQ(tooltest::readBytes(dir.file("a.chunk")), tooltest::readBytes(dir.file("b.chunk")));
}

TEST(ToolsCliBasics, InfoPrintsIdentityParametersAndChunk) {
    // This variant is found through the entry point called main, and the output has to say which
    // entry was used.
    const ProcessResult r = runRender({"info", "-p", tooltest::fixturePlugin("main_only")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The long effect and parameter names must appear uncut. The ID is four characters in one
    // number, 'f' 66, 'x' 78, 'D' 44, 'l' 6c, and the flags add up as 0x10 + 0x20 + 0x1000 =
    // 0x1030.
    for (const char* part :
         {"(entry main)", "effect name:    \"Fixture Delay With A Name Longer Than Thirty-Two\"",
          "vendor:         \"vodrin tests\"", "product:        \"fixture delay\"",
          "vendor version: 4321", "unique ID:      'fxDl' (0x6678446c)",
          "category:       effect (1)",
          "flags:          canReplacing programChunks canDoubleReplacing (0x00001030)",
          "inputs:         2", "outputs:        2", "latency:        37 samples",
          "param 2: name=\"A parameter name far beyond eight characters\"", "chunk: 16 bytes"})
        EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
}

TEST(ToolsCliBasics, DemoIsWrittenToDemoWavAndIsDeterministic) {
    TempDir dir;
    const std::string plugin = tooltest::fixturePlugin("good");
    // No output is named, so demo.wav is expected in the folder passed as the second argument.
    ProcessResult r = runRender({"demo", "-p", plugin, "--compensate-latency"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio demo = tooltest::readAudio(dir.file("demo.wav"));
    EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(demo.channels, 2);
    EXPECT_EQ(demo.sampleRate, 44100);
    // Six seconds at 44100 Hz, or 264600 frames. The RMS check after it makes sure that they are
    // not silence.
    EXPECT_EQ(demo.frames(), 6 * 44100);
    EXPECT_GT(tooltest::rms(demo, 0, 0, demo.frames()), 0.01);

    // Leaving out both the command and the input file must render the same demo. Comparing whole
    // files demands that the signal, the rounding and the header are the same in every run.
    r = runRender({"-p", plugin, "--compensate-latency", "-o", dir.file("again.wav")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(tooltest::readBytes(dir.file("again.wav")),
              tooltest::readBytes(dir.file("demo.wav")));
}

TEST(ToolsCliBasics, DemoFollowsTheRequestedRate) {
    TempDir dir;
    const ProcessResult r = runRender(
        {"-p", tooltest::fixturePlugin("good"), "--rate", "48000", "-o", dir.file("d.wav")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio demo = tooltest::readAudio(dir.file("d.wav"));
    // The demo's length is fixed in seconds, so a higher rate gives more frames: 6 * 48000 =
    // 288000.
    EXPECT_EQ(demo.sampleRate, 48000);
    EXPECT_EQ(demo.frames(), 6 * 48000);
}

// The bar needs a terminal and a render of at least 20 s of audio.
TEST(ToolsCliBasics, ProgressBarOnlyOnATerminalForLongRenders) {
    TempDir dir;
    const std::string plugin = tooltest::fixturePlugin("good");
    // At 8000 Hz, 25 seconds are just 200000 frames, which passes the limit of 20 seconds while
    // the file stays small. The second file, with 5 seconds, stays below it.
    tooltest::writeAudio(dir.file("long.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                              8000, 8000 * 25, 100.0, 0.1));
    tooltest::writeAudio(dir.file("short.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                               8000, 8000 * 5, 100.0, 0.1));

    // The bar is looked for in r.out here, while the run without a terminal further down checks
    // r.err.
    ProcessResult r = tooltest::runRenderOnTerminal(
        {"-p", plugin, dir.file("long.wav"), "-o", dir.file("a.wav")});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "[########################################] 100%")) << r.out;
    // A finished bar has 40 '#' and no '-', so a '-' just before the bracket can only come from a
    // bar drawn partway through the render.
    EXPECT_TRUE(contains(r.out, "-] ")) << "no intermediate state drawn\n" << r.out;

    r = tooltest::runRenderOnTerminal(
        {"-p", plugin, dir.file("short.wav"), "-o", dir.file("b.wav")});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "%]") || contains(r.out, "100%")) << r.out;

    // Uses the long file again, so the missing terminal is the only reason for the bar to stay
    // away.
    r = runRender({"-p", plugin, dir.file("long.wav"), "-o", dir.file("c.wav")});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_FALSE(contains(r.err, "100%")) << r.err;  // not a terminal
}

TEST(ToolsCliThirdParty, ZamEq2AtNeutralSettingsPassesASine) {
    // An empty path means the plug-in is not installed; the test is then skipped rather than
    // failed, since it depends on the machine.
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    TempDir dir;
    const Audio source =
        tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 48000, 1000.0, 0.5);
    tooltest::writeAudio(dir.file("in.wav"), source);
    const ProcessResult r =
        runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("out.wav")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio result = tooltest::readAudio(dir.file("out.wav"));
    ASSERT_EQ(result.frames(), source.frames());
    // Skip the filters' settling; 0.1 dB is far tighter than any real boost or cut.
    const double ratio =
        tooltest::rms(result, 0, 4800, 48000) / tooltest::rms(source, 0, 4800, 48000);
    EXPECT_NEAR(20.0 * std::log10(ratio), 0.0, 0.1);
}

TEST(ToolsCliThirdParty, ZamEq2MasterGainChangesTheLevelAndRefusesDouble) {
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                                            48000, 24000, 1000.0, 0.1));
    // Parameter values run from 0 to 1, so 1 is the top of the gain's range. The name contains a
    // space and still travels as one argument.
    ProcessResult r = runRender(
        {"-p", plugin, dir.file("in.wav"), "-o", dir.file("out.wav"), "--param", "Master Gain=1"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio result = tooltest::readAudio(dir.file("out.wav"));
    // The input's RMS is 0.1 / sqrt(2), about 0.071. The limit is twice that, so the output must
    // be more than 6 dB louder.
    EXPECT_GT(tooltest::rms(result, 0, 4800, 24000),
              2.0 * 0.1 / std::sqrt(2.0));  // well above unity

    // A plug-in that lacks double precision is a failure with code 1, not a command line mistake,
    // and must not leave an output file.
    r = runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("d.wav"), "--double"});
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "cannot process in double precision")) << r.err;
    EXPECT_FALSE(tooltest::fileExists(dir.file("d.wav")));

    // Without --save-chunk this render would work; the request for a chunk alone makes it fail.
    r = runRender({"-p", plugin, dir.file("in.wav"), "-o", dir.file("c.wav"), "--save-chunk",
                   dir.file("c.chunk")});
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "does not keep its state as a chunk")) << r.err;
    EXPECT_FALSE(tooltest::fileExists(dir.file("c.wav")));  // refused before rendering
}

TEST(ToolsCliThirdParty, ZamEq2InfoNamesTheEffect) {
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    // The plug-in is given here without -p, unlike in the fixture's info test; both forms are
    // accepted.
    const ProcessResult r = runRender({"info", plugin});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.out, "effect name:    \"ZamEQ2\"")) << r.out;
    EXPECT_TRUE(contains(r.out, "unique ID:      'ZEQ2' (0x5a455132)")) << r.out;
    EXPECT_TRUE(contains(r.out, "name=\"Master Gain\" label=\"dB\"")) << r.out;
}

TEST(ToolsCliThirdParty, LspStereoChunkRoundTrip) {
    const std::string plugin =
        tooltest::installedPlugin("lsp-plugins/para-equalizer-x16-stereo.so");
    if (plugin.empty())
        GTEST_SKIP() << "LSP parametric equaliser is not installed (lsp-plugins-vst)";
    TempDir dir;
    ProcessResult r =
        runRender({"chunk", plugin, "--param", "g_out=0.3", "--save-chunk", dir.file("a.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // A second process loads the saved state and saves it again, so a setting lost on the way
    // would make the files differ.
    r = runRender(
        {"chunk", plugin, "--chunk", dir.file("a.chunk"), "--save-chunk", dir.file("b.chunk")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // Two empty files would also compare equal, so the first one must be shown to hold something.
    EXPECT_FALSE(tooltest::readBytes(dir.file("a.chunk")).empty());
    EXPECT_EQ(tooltest::readBytes(dir.file("a.chunk")), tooltest::readBytes(dir.file("b.chunk")));
    r = runRender({"params", plugin, "--chunk", dir.file("a.chunk")});
    const std::string line = tooltest::lineWith(r.out, "name=\"g_out\"");
    // Stops the test when the parameter or its value is missing, before the position is used to
    // cut the text.
    const size_t at = line.find("value=");
    ASSERT_NE(at, std::string::npos) << r.out;
    // Skips the six characters of "value=", and stod stops at the end of the number. A small
    // tolerance replaces a comparison of text, because the value passes through the plug-in's own
    // state.
    EXPECT_NEAR(std::stod(line.substr(at + 6)), 0.3, 1e-4) << line;
}

TEST(ToolsCliThirdParty, LspStereoRendersAStereoFileWithSidechainSilent) {
    const std::string plugin = tooltest::installedPlugin("lsp-plugins/sc-compressor-stereo.so");
    if (plugin.empty())
        GTEST_SKIP() << "LSP side-chain compressor is not installed (lsp-plugins-vst)";
    TempDir dir;
    tooltest::writeAudio(dir.file("in.flac"), tooltest::sine(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2,
                                                             44100, 20000, 440.0, 0.3));
    const ProcessResult r =
        runRender({"-p", plugin, dir.file("in.flac"), "-o", dir.file("out.flac")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The plug-in has four inputs and the file two channels, so inputs 2 and 3 are fed silence and
    // the host says so on stderr.
    EXPECT_TRUE(contains(r.err, "input 2 <- silence, input 3 <- silence")) << r.err;
    const Audio result = tooltest::readAudio(dir.file("out.flac"));
    EXPECT_EQ(result.channels, 2);
    EXPECT_EQ(result.frames(), 20000);
    // Measures channel 1 over the second half, once the compressor has had time to settle. The
    // limit is far below the input's RMS of about 0.21, so gain reduction is allowed but silence
    // is not.
    EXPECT_GT(tooltest::rms(result, 1, 10000, 20000), 0.01);  // sound came through on both sides
}

}  // namespace
