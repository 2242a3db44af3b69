// SPDX-License-Identifier: ISC
// The edges a new user meets with vodrin-render: mistyped commands and
// options, the version, the output's container, clipping, a cut-off input,
// and the progress bar on a narrow terminal.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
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

// One mistyped command line and the text that must appear on the error stream. The name becomes
// the test's suffix, so it has to be unique and made of letters, digits or underscores.
struct TypoCase {
    const char* name;
    // The word "{good}" stands for the path of the fixture plug-in. The test body fills it in on
    // its own copy, since the parameter is const.
    std::vector<std::string> arguments;
    // A fragment, not the whole line: some rows give only the hint, others the complaint and the
    // hint together.
    const char* message;
};

class ToolsTypos : public ::testing::TestWithParam<TypoCase> {};

// A typo is a command-line mistake with a hint, not a missing input file.
TEST_P(ToolsTypos, AreNamedWithTheNearestWord) {
    const TypoCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    // Only an argument that equals the placeholder as a whole is replaced; one that merely
    // contains it would reach the tool unchanged.
    for (std::string& a : arguments)
        if (a == "{good}") a = tooltest::fixturePlugin("good");
    const ProcessResult r = runRender(arguments);
    // Exit code 2 marks a command-line mistake; a well-formed command whose input cannot be read
    // ends with 1, as the missing-file test below expects.
    EXPECT_EQ(r.exitCode, 2) << describe(r);
    EXPECT_TRUE(contains(r.err, c.message)) << describe(r);
    // The complaint about a missing input contains "audio file", so its absence shows that the
    // mistyped word was not taken for a file to render.
    EXPECT_FALSE(contains(r.err, "audio file")) << describe(r);
}

// The slips are doubled, dropped and swapped letters in commands, in options of several commands
// and in a parameter name. With "--rat=48000" only the part before the equals sign may be named as
// the unknown option.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsTypos,
    ::testing::Values(
        TypoCase{
            "Paramss", {"paramss", "{good}"}, "unknown command \"paramss\"; did you mean params?"},
        TypoCase{"Screnshot",
                 {"screnshot", "{good}", "-o", "s.png"},
                 "unknown command \"screnshot\"; did you mean screenshot?"},
        TypoCase{"Infoo", {"infoo"}, "unknown command \"infoo\"; did you mean info?"},
        TypoCase{"Respnose", {"respnose"}, "unknown command \"respnose\"; did you mean response?"},
        TypoCase{"FarFromAny", {"frobnicate"}, "unknown command \"frobnicate\""},
        TypoCase{"RenderOption",
                 {"-p", "{good}", "--blok", "64"},
                 "unknown option --blok; did you mean --block?"},
        TypoCase{"RenderOptionWithValue",
                 {"-p", "{good}", "--compensate-latncy"},
                 "did you mean --compensate-latency?"},
        TypoCase{"InfoOption",
                 {"info", "{good}", "--rat=48000"},
                 "unknown option --rat; did you mean --rate?"},
        TypoCase{"ResponseOption",
                 {"response", "{good}", "-o", "p.png", "--phse"},
                 "did you mean --phase?"},
        TypoCase{"ScreenshotOption",
                 {"screenshot", "{good}", "-o", "s.png", "--idle-m", "5"},
                 "did you mean --idle-ms?"},
        TypoCase{"BenchOption", {"bench", "{good}", "--repets", "3"}, "did you mean --repeats?"},
        TypoCase{"ParameterName",
                 {"params", "{good}", "--param", "Gian=0.5"},
                 "unknown parameter \"Gian\" (did you mean \"Gain\"?)"}),
    [](const ::testing::TestParamInfo<TypoCase>& info) { return std::string(info.param.name); });

TEST(ToolsCommandLine, VersionIsPrinted) {
    const ProcessResult r = runRender({"--version"});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    // The whole of standard output is compared, so any extra line or a missing final newline fails
    // the test.
    EXPECT_EQ(r.out, std::string("vodrin-render ") + VODRIN_TEST_VERSION + "\n");
}

// A first word that looks like a file is still an input, and says so when missing.
TEST(ToolsCommandLine, AMissingInputFileIsStillReportedAsOne) {
    TempDir dir;
    // The file take.wav is never created in the fresh folder. Its name resembles no command, so
    // the word must be treated as an input and reported with its full path.
    const ProcessResult r = runRender(
        {"-p", tooltest::fixturePlugin("good"), dir.file("take.wav"), "-o", dir.file("o.wav")});
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    // The end of the message is the system's English text for a file that does not exist, so the
    // check depends on that wording.
    EXPECT_TRUE(contains(r.err, "cannot read audio file " + dir.file("take.wav") +
                                    ": No such file or directory"))
        << describe(r);
}

// One render and the container it should produce. The formats are libsndfile words, where the
// container and the sample format occupy separate bits and are joined with a bitwise or.
struct ContainerCase {
    const char* name;
    const char* output;  // in the case's folder
    const char* format;  // --format, or "" for none
    int inputFormat;
    int expectedMajor;
    int expectedSubtype;  // 0: any
};

class ToolsOutputContainer : public ::testing::TestWithParam<ContainerCase> {};

// The container follows the output's name or --format; the sample format
// stays where the container holds it.
TEST_P(ToolsOutputContainer, FollowsTheExtensionOrFormat) {
    const ContainerCase& c = GetParam();
    // The probe describes a file for sf_format_check, which also wants a plausible channel count,
    // rate and sample format. When a row leaves the sample format open, 16-bit PCM fills the slot.
    SF_INFO probe{};
    probe.format = c.expectedMajor | (c.expectedSubtype ? c.expectedSubtype : SF_FORMAT_PCM_16);
    probe.channels = 1;
    probe.samplerate = 44100;
    // Ogg and MPEG support depends on how libsndfile was built, so only those two may skip. For
    // the other containers a lack of support shows up as a failure. GTEST_SKIP leaves the test
    // body at once.
    if ((c.expectedMajor == SF_FORMAT_OGG || c.expectedMajor == SF_FORMAT_MPEG) &&
        !sf_format_check(&probe))
        GTEST_SKIP() << "this libsndfile cannot write " << c.output;
    TempDir dir;
    // The input is a tenth of a second of stereo, quiet enough to stay away from full scale.
    tooltest::writeAudio(dir.file("in.wav"),
                         tooltest::sine(c.inputFormat, 2, 44100, 4410, 440.0, 0.25));
    std::vector<std::string> arguments = {"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"),
                                          "-o", dir.file(c.output)};
    if (*c.format) arguments.insert(arguments.end(), {"--format", c.format});
    const ProcessResult r = runRender(arguments);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio out = tooltest::readAudio(dir.file(c.output));
    // The masks split the format word again, so container and sample format are checked one by one
    // and a mismatch tells which of them is wrong.
    EXPECT_EQ(out.format & SF_FORMAT_TYPEMASK, c.expectedMajor);
    if (c.expectedSubtype) {
        EXPECT_EQ(out.format & SF_FORMAT_SUBMASK, c.expectedSubtype);
    }
    // Changing the container must leave the channel count and sample rate as they were in the
    // input.
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.sampleRate, 44100);
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// FLAC holds integer samples only, so float input is expected as 24-bit. The upper-case AIF row
// shows that letter case in the extension does not matter, and "out.take" that --format also
// rescues a name with an unknown extension.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsOutputContainer,
    ::testing::Values(
        ContainerCase{"WavToFlac", "out.flac", "", kWav16, SF_FORMAT_FLAC, SF_FORMAT_PCM_16},
        ContainerCase{"WavToAiff", "out.aiff", "", kWav16, SF_FORMAT_AIFF, SF_FORMAT_PCM_16},
        ContainerCase{"WavToAif", "out.AIF", "", kWav16, SF_FORMAT_AIFF, SF_FORMAT_PCM_16},
        ContainerCase{"FloatWavToFlacIs24Bit", "out.flac", "", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                      SF_FORMAT_FLAC, SF_FORMAT_PCM_24},
        ContainerCase{"WavToOgg", "out.ogg", "", kWav16, SF_FORMAT_OGG, SF_FORMAT_VORBIS},
        ContainerCase{"WavToMp3", "out.mp3", "", kWav16, SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
        ContainerCase{"FormatOverridesTheName", "out.take", "flac", kWav16, SF_FORMAT_FLAC,
                      SF_FORMAT_PCM_16},
        ContainerCase{"NoExtensionKeepsTheInputs", "out", "", kWav16, SF_FORMAT_WAV,
                      SF_FORMAT_PCM_16}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) {
        return std::string(info.param.name);
    });

// A container the tool cannot write is refused as a mistake before any work:
// the plug-in named does not even exist.
TEST(ToolsOutputContainer, AnUnwritableExtensionIsRefusedFirst) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(kWav16, 1, 44100, 100, 440.0, 0.25));
    struct Case {
        std::vector<std::string> extra;
        const char* message;
    };
    // The first two cases fail on the extension. The third has a writable extension and fails on
    // --format, so the option must be checked even when the name alone would do.
    for (const Case& c :
         {Case{{"-o", dir.file("out.m4a")}, "cannot write .m4a files"},
          Case{{"-o", dir.file("out.txt")}, "cannot write .txt files"},
          Case{{"-o", dir.file("out.wav"), "--format", "mp4"}, "--format mp4 cannot be written"}}) {
        std::vector<std::string> arguments = {"-p", dir.file("missing.so"), dir.file("in.wav")};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const ProcessResult r = runRender(arguments);
        // Had the plug-in been loaded first, the run would have stopped at missing.so and the
        // message expected below would not appear.
        EXPECT_EQ(r.exitCode, 2) << describe(r);
        EXPECT_TRUE(contains(r.err, c.message)) << describe(r);
        EXPECT_TRUE(contains(r.err, "wav, flac, aiff"))
            << "the writable containers are not listed\n"
            << r.err;
    }
    // After three refused runs the folder still holds just the input, so neither an output nor a
    // scratch file may be created before the refusal.
    EXPECT_EQ(tooltest::listDirectory(dir.path()), (std::vector<std::string>{"in.wav"}));
}

struct ClipCase {
    const char* name;
    int format;
    double amplitude;  // of the input sine; the fixture at Gain=1 doubles it
    // Whatever --gain says here in decibels must be repeated below as a linear factor: -6 dB is
    // 10^(-6/20), about 0.501. If the two drift apart, the test expects the wrong count and peak.
    std::vector<std::string> extra;
    double gain;  // what --gain in extra multiplies by
    const char*
        holds;  // what the warning says the file does with the loud samples, "" for no warning
};

class ToolsClipping : public ::testing::TestWithParam<ClipCase> {};

// Loud output is reported with its count and peak, both counted here from
// the input: the fixture at Gain=1 is a delay times two.
TEST_P(ToolsClipping, IsReportedWithCountAndPeak) {
    const ClipCase& c = GetParam();
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"),
                         tooltest::sine(c.format, 2, 44100, 4410, 1000.0, c.amplitude));
    // The input is read back from disk instead of being taken from the generator, so the rounding
    // to 16 bits is part of the samples counted below.
    const Audio in = tooltest::readAudio(dir.file("in.wav"));
    std::vector<std::string> arguments = {"-p",
                                          tooltest::fixturePlugin("good"),
                                          dir.file("in.wav"),
                                          "-o",
                                          dir.file("out.wav"),
                                          "--param",
                                          "Gain=1",
                                          "--compensate-latency"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = runRender(arguments);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    long long loud = 0;
    double peak = 0.0;
    // The loop visits samples, not frames, so a stereo frame that is loud on both sides counts
    // twice.
    for (double x : in.samples) {
        // Doubles the sample in float and applies the gain in double. The order and the widths
        // matter for samples that land right at full scale, where a rounding difference would
        // change the count.
        const double y = std::fabs(static_cast<double>(static_cast<float>(x) * 2.0f) * c.gain);
        // Full scale itself counts as loud, in line with "reached or passed" in the warning.
        if (y >= 1.0) ++loud;
        peak = std::max(peak, y);
    }
    // In the rows without a warning the signal is doubled and still stays below 1: 0.75 becomes
    // 1.5 and, with -6 dB, about 0.75; 0.4 becomes 0.8. There is then no count to look for, so the
    // test ends here.
    if (!*c.holds) {
        EXPECT_FALSE(contains(r.err, "full scale")) << describe(r);
        return;
    }
    char expected[120];
    // The plus in the format prints the sign for peaks above full scale too: a peak of 1.5 reads
    // +3.52 dBFS.
    std::snprintf(expected, sizeof expected,
                  "%lld sample(s) reached or passed full scale (peak %+.2f dBFS)", loud,
                  20.0 * std::log10(peak));
    EXPECT_TRUE(contains(r.err, expected)) << expected << "\n" << describe(r);
    EXPECT_TRUE(contains(r.err, c.holds)) << describe(r);
}

// The float row expects other wording than the 16-bit rows, since float samples can go beyond 1.
// In the row with 6 dB of gain, 0.3 doubles to 0.6, which is below full scale, and only the gain
// lifts it to about 1.2.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsClipping,
    ::testing::Values(
        ClipCase{"Pcm16Clips", kWav16, 0.75, {}, 1.0, "the 16-bit file holds them clipped"},
        ClipCase{"FloatKeeps",
                 SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                 0.6,
                 {},
                 1.0,
                 "the float file keeps them, players will clip them"},
        ClipCase{
            "GainBringsItDown", kWav16, 0.75, {"--gain", "-6"}, std::pow(10.0, -6.0 / 20.0), ""},
        ClipCase{"GainPushesItUp",
                 kWav16,
                 0.3,
                 {"--gain=6"},
                 std::pow(10.0, 6.0 / 20.0),
                 "the 16-bit file holds them clipped"},
        ClipCase{"QuietIsNotReported", kWav16, 0.4, {}, 1.0, ""}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// --gain scales what is written.
TEST(ToolsClipping, GainScalesTheOutput) {
    TempDir dir;
    // A float file keeps rounding far below the 1e-7 tolerance used at the end; 16-bit steps of
    // about 3e-5 would fail it.
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1,
                                                            44100, 441, 1000.0, 0.5));
    const ProcessResult r =
        runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o",
                   dir.file("out.wav"), "--gain", "-20", "--compensate-latency"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio in = tooltest::readAudio(dir.file("in.wav"));
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    // This has to be fatal: the loop below indexes both vectors by the input's length.
    ASSERT_EQ(out.samples.size(), in.samples.size());
    // -20 dB is a factor of 10^(-20/20), or 0.1. Sample i can be compared with sample i only
    // because the latency is compensated.
    for (size_t i = 0; i < in.samples.size(); ++i)
        ASSERT_NEAR(out.samples[i], in.samples[i] * 0.1, 1e-7) << i;
}

// --normalize scales the whole output to the peak asked for, through a
// scratch file that does not outlive the render.
TEST(ToolsClipping, NormalizeSetsThePeak) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                                                            44100, 4410, 997.0, 0.3));
    // The fixture runs without a Gain setting and leaves the level alone, so the input's peak is
    // also the peak the tool should measure before scaling.
    const Audio in = tooltest::readAudio(dir.file("in.wav"));
    double inPeak = 0.0;
    for (double x : in.samples) inPeak = std::max(inPeak, std::fabs(x));
    // Both targets write to the same out.wav, so the second render also has to replace an existing
    // file.
    for (const double target : {-6.0, -0.5}) {
        const ProcessResult r = runRender(
            {"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o", dir.file("out.wav"),
             "--normalize", std::to_string(target), "--compensate-latency"});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        char line[80];
        // The gain is the target minus the measured peak, both in decibels. A peak of 0.3 is
        // -10.46 dBFS, so a target of -6 takes +4.46 dB.
        std::snprintf(line, sizeof line, "normalized: peak %.2f dBFS, %+.2f dB of gain",
                      20.0 * std::log10(inPeak), target - 20.0 * std::log10(inPeak));
        EXPECT_TRUE(contains(r.err, line)) << line << "\n" << describe(r);
        const Audio out = tooltest::readAudio(dir.file("out.wav"));
        double peak = 0.0;
        for (double x : out.samples) peak = std::max(peak, std::fabs(x));
        EXPECT_NEAR(20.0 * std::log10(peak), target, 1e-5);
        // The listing must match exactly, so a scratch file left behind under any name fails the
        // test.
        EXPECT_EQ(tooltest::listDirectory(dir.path()),
                  (std::vector<std::string>{"in.wav", "out.wav"}));
    }
    // Both options set the output level, so giving them together is a command-line mistake and
    // ends with code 2.
    const ProcessResult both =
        runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o",
                   dir.file("x.wav"), "--normalize", "-1", "--gain", "3"});
    EXPECT_EQ(both.exitCode, 2) << describe(both);
    // A target of +3 dBFS lies above full scale and is refused in the same way.
    EXPECT_EQ(runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o",
                         dir.file("x.wav"), "--normalize", "3"})
                  .exitCode,
              2);
}

// One file layout to cut short. The format has to be 16-bit PCM, because the test works out frame
// counts from two bytes per sample.
struct TruncationCase {
    const char* name;
    const char* extension;
    int format;
    int channels;
};

class ToolsTruncatedInput : public ::testing::TestWithParam<TruncationCase> {};

// A file cut to 30,000 bytes whose header still announces 44,100 frames is
// refused with both counts, or rendered as far as it goes when asked.
TEST_P(ToolsTruncatedInput, IsRefusedUnlessAllowed) {
    const TruncationCase& c = GetParam();
    TempDir dir;
    const std::string whole = dir.file(std::string("whole.") + c.extension);
    const std::string cut = dir.file(std::string("cut.") + c.extension);
    tooltest::writeAudio(whole, tooltest::sine(c.format, c.channels, 44100, 44100, 440.0, 0.25));
    std::vector<uint8_t> bytes = tooltest::readBytes(whole);
    // Whatever is not sample data counts as header, which places the first sample correctly as
    // long as nothing follows the samples in the file.
    const size_t header =
        bytes.size() - static_cast<size_t>(44100 * 2 * c.channels);  // 16-bit samples
    bytes.resize(30000);
    tooltest::writeBytes(cut, bytes);
    // Whole frames left after the cut; the division drops a partial one. With a 44-byte header,
    // stereo keeps 29956 / 4 = 7489 frames and mono 29956 / 2 = 14978.
    const long long held =
        static_cast<long long>((30000 - header) / (2 * static_cast<size_t>(c.channels)));
    const std::string plugin = tooltest::fixturePlugin("good");

    ProcessResult r = runRender({"-p", plugin, cut, "-o", dir.file("out.wav")});
    EXPECT_EQ(r.exitCode, 1) << describe(r);
    EXPECT_TRUE(contains(r.err, "announces 44100 frames, the file holds " + std::to_string(held)))
        << describe(r);
    // A refused render must not leave an output file that could pass for a finished one.
    EXPECT_FALSE(tooltest::fileExists(dir.file("out.wav")));

    r = runRender({"-p", plugin, cut, "-o", dir.file("out.wav"), "--allow-truncated",
                   "--compensate-latency"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "warning: " + cut + " ends before its header says")) << describe(r);
    // The output is as long as the frames really present, not the 44100 announced, and the latency
    // compensation does not change that.
    EXPECT_EQ(tooltest::readAudio(dir.file("out.wav")).frames(), held);

    // The counterpart: the uncut file renders without --allow-truncated and without a word about
    // its header.
    r = runRender({"-p", plugin, whole, "-o", dir.file("whole-out.wav")});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_FALSE(contains(r.err, "header")) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsTruncatedInput,
                         ::testing::Values(TruncationCase{"WavStereo", "wav", kWav16, 2},
                                           TruncationCase{"WavMono", "wav", kWav16, 1},
                                           TruncationCase{"AiffStereo", "aiff",
                                                          SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2}),
                         [](const ::testing::TestParamInfo<TruncationCase>& info) {
                             return std::string(info.param.name);
                         });

// The screen between carriage returns: what each redraw of the bar showed.
std::vector<std::string> redraws(const std::string& terminal) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < terminal.size(); ++i) {
        const char ch = terminal[i];
        if (ch == '\r' || ch == '\n') {
            // Empty stretches are dropped, so a carriage return followed by a newline, or by an
            // erase and another return, adds no line.
            if (!current.empty()) lines.push_back(current);
            current.clear();
        } else if (ch == '\033') {
            // Stops on the letter that ends the sequence, and the loop's own increment then steps
            // over it: for an erase, the bracket is skipped and K is the end. The bound covers
            // output that breaks off inside a sequence, and the cast is needed because isalpha is
            // undefined for negative values.
            while (i < terminal.size() && !std::isalpha(static_cast<unsigned char>(terminal[i])))
                ++i;  // CSI sequence
        } else {
            current += ch;
        }
    }
    // Text after the last return or newline still counts as a line.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// On a narrow terminal every redraw fits the width, and the bar is erased
// before the summary, which then starts a clean line.
TEST(ToolsProgressBar, FitsANarrowTerminalAndIsErased) {
    TempDir dir;
    // 25 seconds at 8000 Hz, or 200000 mono frames.
    tooltest::writeAudio(dir.file("long.wav"),
                         tooltest::sine(kWav16, 1, 8000, 8000 * 25, 100.0, 0.1));
    // Even the narrowest terminal, with 6 columns, has room for the four characters of "100%".
    for (int columns : {30, 12, 6}) {
        const ProcessResult r = tooltest::runRenderOnTerminal(
            {"-p", tooltest::fixturePlugin("good"), dir.file("long.wav"), "-o", dir.file("a.wav")},
            columns);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(contains(r.out, "100%")) << r.out;
        for (const std::string& line : redraws(r.out)) {
            // Lines without a percent sign are not redraws of the bar, and they may be wider than
            // the terminal.
            if (!contains(line, "%")) continue;
            // The length must be strictly below the width, which leaves the last column free; a
            // terminal may wrap once that column is filled, and a carriage return would then no
            // longer reach the start of the bar. The size counts bytes, so a multi-byte character
            // weighs more than its one column.
            EXPECT_LT(static_cast<int>(line.size()), columns)
                << "\"" << line << "\" on " << columns << " columns";
        }
        // The search for the erase starts at the last "100%", so erases between earlier redraws do
        // not count. The sequence returns to the first column and clears to the end of the line.
        const size_t last = r.out.rfind("100%");
        const size_t erased = r.out.find("\r\033[K", last);
        EXPECT_NE(erased, std::string::npos) << "the bar is left on the screen\n" << r.out;
    }
}

}  // namespace
