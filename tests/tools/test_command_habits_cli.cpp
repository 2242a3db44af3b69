// SPDX-License-Identifier: ISC
// vodrin-render's command-line habits, run as a process: one table of
// command lines with the exit code and message each must give, then the
// behaviours behind them (status lines, sample formats, one instance per
// channel, pictures by extension, chunks checked for whose they are).
#include <gtest/gtest.h>
#include <sndfile.h>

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

// Runs vodrin-render on small generated sound files and checks its exit code, its messages and the
// files it writes. ToolsHabits is driven by a table: SetUp fills a fresh scratch directory,
// expanded replaces the placeholders of a row, and the tool runs inside that directory so that
// stray files show. The sample format and split-channel tests compare the rendered sound sample by
// sample, with the plug-in's delay either compensated or counted in. Tests that need a plug-in
// which may be absent look up its path first and skip when it comes back empty.
std::string filter() {
    const std::string path = tooltest::vodrinFilterPlugin();
    return tooltest::fileExists(path) ? path : "";
}

// Impulses at known frames, a different one per channel.
Audio impulses(int channels, int64_t frames) {
    Audio audio;
    audio.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    audio.channels = channels;
    // The sample rate keeps Audio's default of 44100. There must be more than 20 + 7 * (channels -
    // 1) frames, or the last impulse falls outside the buffer.
    audio.samples.assign(static_cast<size_t>(frames * channels), 0.0);
    // Three channels get 0.25 at frame 20, 0.5 at 27 and 0.75 at 34, so a swapped or mixed channel
    // shows by place and by height. These values are exact in float, which lets tests compare with
    // ASSERT_EQ after a trip through a float file.
    for (int c = 0; c < channels; ++c)
        audio.samples[static_cast<size_t>((20 + 7 * c) * channels + c)] = 0.25 * (c + 1);
    return audio;
}

// "{good}" the delay fixture, "{filter}" the vodrin filter, "{dir}" the scratch folder.
std::vector<std::string> expanded(const std::vector<std::string>& arguments,
                                  const std::string& dir) {
    std::vector<std::string> out;
    // Taken by value because the placeholders are replaced in place, also inside a longer
    // argument: "-o{dir}/a.wav" keeps its "-o" and its file name.
    for (std::string a : arguments) {
        // Each search starts again at the front of the string, so a value must not contain its own
        // key, or the loop would not end. "{filter}" becomes an empty argument when the filter is
        // not built, which is why such rows set needsFilter.
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{good}", tooltest::fixturePlugin("good")},
              {"{filter}", filter()},
              {"{dir}", dir}})
            for (size_t at = a.find(key); at != std::string::npos; at = a.find(key))
                a.replace(at, key.size(), value);
        out.push_back(a);
    }
    return out;
}

// One row of the table. Both `arguments` and `message` may hold placeholders. The two flags
// default to false, so a row that needs the filter and expects its message in stderr has to spell
// out "false, true".
struct HabitCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;  // in stderr, or in stdout when `onStdout`
    bool onStdout = false;
    bool needsFilter = false;
};

class ToolsHabits : public ::testing::TestWithParam<HabitCase> {
protected:
    // googletest makes a new fixture object for each row, so every row starts with exactly these
    // files. The good fixture has two inputs: stereo.wav fits it, three.wav has one channel too
    // many.
    void SetUp() override {
        tooltest::writeAudio(dir.file("stereo.wav"), impulses(2, 2000));
        tooltest::writeAudio(dir.file("three.wav"), impulses(3, 2000));
        // A chunk of some other plug-in built on the same framework: the tag,
        // the header, one parameter whose ID the filter does not have.
        tooltest::writeBytes(dir.file("other.chunk"),
                             {'P', 'm', 't', 'r', 0, 0, 0, 0, 0,   0,   0,   32,  0,    0, 0, 1,
                              0,   0,   0,   1,   0, 0, 0, 0, 'X', 'x', 'Y', 'y', 0x3f, 0, 0, 0});
    }
    // Constructed before SetUp runs and removed with the fixture object after the test.
    TempDir dir;
};

TEST_P(ToolsHabits, ExitCodeAndMessage) {
    const HabitCase& c = GetParam();
    // Checked before anything is expanded or run, so a missing filter shows as a skip and not as a
    // wrong exit code.
    if (c.needsFilter && filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    // The scratch directory is also the working directory, so a file written under a relative
    // name, such as demo.wav, turns up in the listing below.
    const ProcessResult r = runRender(expanded(c.arguments, dir.path()), dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);
    // The message goes through the same replacement as the arguments, as a list of one whose front
    // is taken.
    EXPECT_TRUE(contains(c.onStdout ? r.out : r.err, expanded({c.message}, dir.path()).front()))
        << describe(r);
    // A refused command line writes nothing: no demo.wav, no output.
    if (c.exitCode != 0) {
        // The names allowed here are those SetUp writes; a file added there has to be added here,
        // or every refused row fails.
        for (const std::string& name : tooltest::listDirectory(dir.path())) {
            EXPECT_TRUE(name == "stereo.wav" || name == "three.wav" || name == "other.chunk")
                << name << " was left behind\n"
                << describe(r);
        }
    }
}

// Code 2 belongs to rows whose command line is refused, code 1 to rows where the line is well
// formed but an input file does not suit the plug-in: too many channels, or a chunk that is not
// its own. Repeated options are refused even when the values agree, as with "-b 64 --block 64",
// and whatever the spelling. The name of a row becomes part of the test's name, so it must be
// unique and made of letters and digits. The validator rows exist only where TOOLS_HAVE_VALIDATE
// is defined, hence the comma at the head of their block.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsHabits,
    ::testing::Values(
        HabitCase{"BareIsTheUsage", {}, 2, "Usage: vodrin-render COMMAND", true},
        HabitCase{"RenderWithoutOutputIsNoDemo",
                  {"-p", "{good}"},
                  2,
                  "give an INPUT and -o FILE, or -o FILE alone for the demo"},
        HabitCase{"HelpCommand", {"help", "render"}, 0, "Usage: vodrin-render render", true},
        HabitCase{"HelpCommandAfterOptions", {"-q", "help", "demo"}, 0, "to demo.wav", true},
        HabitCase{"HelpNoSuchCommand", {"help", "nosuch"}, 2, "no command named \"nosuch\""},
        HabitCase{"HelpMistypedCommand", {"help", "screnshot"}, 2, "did you mean screenshot?"},
        HabitCase{"OptionBeforeTheCommand",
                  {"-p", "{good}", "info"},
                  0,
                  "effect name:    \"Fixture Delay",
                  true},
        HabitCase{"ValuedOptionBeforeTheCommand",
                  {"--rate", "48000", "-p", "{good}", "params"},
                  0,
                  "param 0: name=\"Gain\"",
                  true},
        HabitCase{"AttachedShortValue", {"info", "-p{good}"}, 0, "unique ID:", true},
        HabitCase{"AttachedOutput",
                  {"render", "{good}", "{dir}/stereo.wav", "-o{dir}/stereo.wav"},
                  2,
                  "overwrite"},
        HabitCase{"OutputGivenTwice",
                  {"-p", "{good}", "-o", "{dir}/a.wav", "-o", "{dir}/b.wav"},
                  2,
                  "--output is given twice"},
        HabitCase{"OutputGivenTwiceInOtherSpellings",
                  {"-p", "{good}", "-o{dir}/a.wav", "--output={dir}/b.wav"},
                  2,
                  "--output is given twice"},
        HabitCase{"BlockGivenTwice",
                  {"bench", "{good}", "-b", "64", "--block", "64"},
                  2,
                  "--block is given twice"},
        HabitCase{"PluginGivenTwice",
                  {"info", "-p", "{good}", "-p", "{good}"},
                  2,
                  "--plugin is given twice"},
        HabitCase{"QuietAndVerbose",
                  {"-p", "{good}", "-o", "{dir}/a.wav", "-q", "-v"},
                  2,
                  "-q and -v contradict"},
        HabitCase{"BitsNotASampleSize",
                  {"-p", "{good}", "-o", "{dir}/a.wav", "--bits", "12"},
                  2,
                  "--bits expects 16, 24 or 32"},
        HabitCase{"FloatOf16Bits",
                  {"-p", "{good}", "-o", "{dir}/a.wav", "--bits", "16", "--float"},
                  2,
                  "--float takes --bits 32 or 64"},
        HabitCase{"FlacHoldsNoFloat",
                  {"-p", "{good}", "{dir}/stereo.wav", "-o", "{dir}/a.flac", "--float"},
                  2,
                  "holds no float samples"},
        HabitCase{"TooManyChannelsNamesTheWayOut",
                  {"-p", "{good}", "{dir}/three.wav", "-o", "{dir}/a.wav"},
                  1,
                  "--split-channels runs one instance per channel"},
        HabitCase{"ScreenshotAsJpegRefused",
                  {"screenshot", "{good}", "-o", "{dir}/s.jpg"},
                  2,
                  "the name must end in .png, .svg or .pdf"},
        HabitCase{"ResponseWithoutExtensionRefused",
                  {"response", "{good}", "-o", "{dir}/plot"},
                  2,
                  "the name must end in .png, .svg or .pdf"},
        HabitCase{"ChunkThatIsAnAudioFile",
                  {"chunk", "{good}", "--chunk", "{dir}/stereo.wav"},
                  1,
                  "is not a chunk of this plug-in: it is a RIFF (WAV) file; --raw-chunk"},
        HabitCase{"ChunkWithoutTheTag",
                  {"chunk", "{filter}", "--chunk", "{dir}/stereo.wav"},
                  1,
                  "is not a chunk of this plug-in: it has no \"Pmtr\" tag",
                  false,
                  true},
        HabitCase{"ChunkOfAnotherPlugin",
                  {"chunk", "{filter}", "--chunk", "{dir}/other.chunk"},
                  1,
                  "it holds another plug-in's parameters",
                  false,
                  true},
        HabitCase{"RawChunkIsHandedOver",
                  {"chunk", "{filter}", "--chunk", "{dir}/other.chunk", "--raw-chunk"},
                  0,
                  "chunk: 56 bytes",
                  true,
                  true}
#ifdef TOOLS_HAVE_VALIDATE
        ,
        HabitCase{"ValidatorGroupMistyped",
                  {"validate", "{good}", "--only", "edtior"},
                  2,
                  "no group named 'edtior'; did you mean editor?"},
        HabitCase{"ValidatorGroupInAList",
                  {"validate", "{good}", "--only", "state,nosuch"},
                  2,
                  "no group named 'nosuch'"},
        HabitCase{"ValidatorEmptyGroupInAList",
                  {"validate", "{good}", "--only", "state,"},
                  2,
                  "--only expects GROUP[,GROUP...]"},
        // The allocation group re-runs the validator for itself: the list
        // given must not reach that child as a second --only.
        HabitCase{"ValidatorGroupsInAListRun",
                  {"validate", "{good}", "--only", "alloc,state"},
                  0,
                  // PASS, or SKIP in a build whose sanitizer owns malloc.
                  "alloc.audio-thread",
                  true},
        HabitCase{"ValidatorOnlyGivenTwice",
                  {"validate", "{good}", "--only", "state", "--only", "split"},
                  2,
                  "--only is given twice"}
#endif
        ),
    [](const ::testing::TestParamInfo<HabitCase>& info) { return std::string(info.param.name); });

// Status lines go to standard error: standard output stays free for what a
// command produces; -q leaves only warnings and errors; -v adds the settings.
TEST(ToolsHabitsStatus, StatusOnStandardErrorQuietAndVerbose) {
    TempDir dir;
    tooltest::writeAudio(dir.file("in.wav"), impulses(2, 2000));
    // The three runs below share this command and its out.wav, so the second and third also show
    // that an existing output may be replaced.
    const std::vector<std::string> render = {"render",
                                             tooltest::fixturePlugin("good"),
                                             dir.file("in.wav"),
                                             "-o",
                                             dir.file("out.wav"),
                                             "--param",
                                             "Gain=0.25"};
    ProcessResult r = runRender(render);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(contains(r.err, "wrote 2000 frames")) << r.err;
    // The parameter was set on the command line, yet without -v it is not listed.
    EXPECT_FALSE(contains(r.err, "setting:")) << r.err;

    std::vector<std::string> quiet = render;
    // -q goes at the end and -v further down right after the command name, so the options are
    // tried in both places.
    quiet.push_back("-q");
    r = runRender(quiet);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // Joined, the two streams are empty only if each of them is.
    EXPECT_EQ(r.out + r.err, "");

    std::vector<std::string> verbose = render;
    verbose.insert(verbose.begin() + 1, "-v");
    r = runRender(verbose);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_EQ(r.out, "");
    // Every parameter by name, with the text the plug-in shows for it.
    EXPECT_TRUE(contains(r.err, "setting: Gain = 25 dB (0.250000)")) << r.err;
    // Mix was not given on the command line, so finding it shows that untouched parameters are
    // listed as well. The leading newline requires the entry to start a line of its own.
    EXPECT_TRUE(contains(r.err, "\nsetting: Mix = ")) << r.err;
}

TEST(ToolsHabitsStatus, DemoCommandWritesDemoWavHere) {
    TempDir dir;
    // The output name is relative and chosen by the tool, so without this working directory the
    // file would land wherever the tests were started.
    const ProcessResult r = runRender({"demo", tooltest::fixturePlugin("good")}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // Comparing the whole listing also proves that nothing else was written.
    EXPECT_EQ(tooltest::listDirectory(dir.path()), std::vector<std::string>{"demo.wav"});
    EXPECT_TRUE(contains(r.err, "to demo.wav")) << r.err;
}

// `subtype` is the libsndfile sample format expected in the output; the test joins it with
// SF_FORMAT_WAV. With no options the expected one is that of the input file.
struct SampleFormatCase {
    const char* name;
    std::vector<std::string> options;
    int subtype;
};

class ToolsHabitsSampleFormat : public ::testing::TestWithParam<SampleFormatCase> {};

TEST_P(ToolsHabitsSampleFormat, OutputHasTheAskedFormatAndTheSound) {
    const SampleFormatCase& c = GetParam();
    TempDir dir;
    Audio in = impulses(2, 2000);
    // The input is 16-bit in place of the float that impulses sets, so the KeepsTheInputs row can
    // tell a kept format from a fixed float default.
    in.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    tooltest::writeAudio(dir.file("in.wav"), in);
    std::vector<std::string> arguments = {"-p",
                                          tooltest::fixturePlugin("good"),
                                          dir.file("in.wav"),
                                          "-o",
                                          dir.file("out.wav"),
                                          "--compensate-latency"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult r = runRender(arguments);
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    EXPECT_EQ(out.format, SF_FORMAT_WAV | c.subtype);
    // Compared with the input read back from its file, not with `in`, because storing it in 16
    // bits already rounded the samples. The margin of 1e-4 is about three 16-bit steps of 1/32768.
    const Audio expected = tooltest::readAudio(dir.file("in.wav"));
    ASSERT_EQ(out.samples.size(), expected.samples.size());
    // ASSERT stops at the first difference; EXPECT could print up to 4000 of them.
    for (size_t i = 0; i < out.samples.size(); ++i)
        ASSERT_NEAR(out.samples[i], expected.samples[i], 1e-4) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsHabitsSampleFormat,
    ::testing::Values(SampleFormatCase{"KeepsTheInputs", {}, SF_FORMAT_PCM_16},
                      SampleFormatCase{"Bits24", {"--bits", "24"}, SF_FORMAT_PCM_24},
                      SampleFormatCase{"Bits32", {"--bits=32"}, SF_FORMAT_PCM_32},
                      SampleFormatCase{"Float", {"--float"}, SF_FORMAT_FLOAT},
                      SampleFormatCase{"Double", {"--float", "--bits", "64"}, SF_FORMAT_DOUBLE}),
    [](const ::testing::TestParamInfo<SampleFormatCase>& info) {
        return std::string(info.param.name);
    });

// One instance per channel: a three-channel file through the two-input delay
// fixture comes back channel for channel, each impulse where it was.
TEST(ToolsHabitsSplitChannels, EachChannelRunsThroughItsOwnInstance) {
    TempDir dir;
    const Audio in = impulses(3, 2000);
    tooltest::writeAudio(dir.file("in.wav"), in);
    // 300 does not divide 2000: six full blocks leave a rest of 200, so a short last block is
    // covered too.
    const ProcessResult r =
        runRender({"render", tooltest::fixturePlugin("good"), dir.file("in.wav"), "-o",
                   dir.file("out.wav"), "--split-channels", "--compensate-latency", "-b", "300"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "3 instance(s), one per file channel")) << r.err;
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    ASSERT_EQ(out.channels, 3);
    // Equal sizes mean that compensating the delay neither shortens nor lengthens the file.
    ASSERT_EQ(out.samples.size(), in.samples.size());
    // Exact equality is possible because the file is float and the impulse heights are exact in
    // it.
    for (size_t i = 0; i < in.samples.size(); ++i)
        ASSERT_EQ(out.samples[i], in.samples[i]) << "sample " << i;
}

// Uncompensated, each instance adds the same delay to its own channel only.
TEST(ToolsHabitsSplitChannels, EachInstanceDelaysItsChannel) {
    TempDir dir;
    const Audio in = impulses(2, 2000);
    tooltest::writeAudio(dir.file("in.wav"), in);
    const ProcessResult r = runRender({"-p", tooltest::fixturePlugin("good"), dir.file("in.wav"),
                                       "-o", dir.file("out.wav"), "--split-channels"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    for (int c = 0; c < 2; ++c)
        for (int64_t f = 0; f < out.frames(); ++f) {
            // The first kFixtureLatency frames must be silent; after them the output repeats the
            // input that much later. Channel 1's impulse moves from frame 27 to 27 +
            // kFixtureLatency. The output may be at most kFixtureLatency frames longer than the
            // input, or in.at would read past its end.
            const double want = f >= kFixtureLatency ? in.at(f - kFixtureLatency, c) : 0.0;
            ASSERT_EQ(out.at(f, c), want) << "channel " << c << " frame " << f;
        }
}

// A mono plug-in (ZamEQ2 takes one input) on a stereo file: each channel of
// the result is what a render of that channel alone as a mono file gives.
TEST(ToolsHabitsSplitChannels, AMonoPluginOnStereoMatchesTwoMonoRenders) {
    const std::string plugin = tooltest::installedPlugin("ZamEQ2-vst.so");
    if (plugin.empty()) GTEST_SKIP() << "/usr/lib/vst/ZamEQ2-vst.so is not installed (zam-plugins)";
    TempDir dir;
    const Audio stereo =
        tooltest::sine(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 6000, 700.0, 0.3);
    Audio noisy = stereo;
    // Odd indices are the right channel of the interleaved samples. The remainder runs from 0 to
    // 100, so the values lie between -0.2 and 0.2 and are the same on each run: i = 1 leaves 41,
    // which gives 0.2 * (0.82 - 1) = -0.036.
    for (size_t i = 1; i < noisy.samples.size(); i += 2)  // the right side differs
        noisy.samples[i] = 0.2 * ((static_cast<int>(i * 7919) % 101) / 50.0 - 1.0);
    tooltest::writeAudio(dir.file("in.wav"), noisy);
    for (int c = 0; c < 2; ++c) {
        Audio mono;
        // Channel count and rate stay at Audio's defaults, 1 and 44100, which match the stereo
        // file's rate.
        mono.format = noisy.format;
        for (int64_t f = 0; f < noisy.frames(); ++f) mono.samples.push_back(noisy.at(f, c));
        tooltest::writeAudio(dir.file("in" + std::to_string(c) + ".wav"), mono);
    }
    // Used for all three renders. The boost at 1 kHz keeps the equaliser from being a mere
    // pass-through, for which the comparison would prove little.
    const std::vector<std::string> settings = {"--param", "Boost/Cut 1=6 dB", "--param",
                                               "Frequency 1=1 kHz"};
    // Takes file names inside `dir`; the split flag is the only option that differs between the
    // stereo render and the mono ones.
    auto render = [&](const std::string& in, const std::string& out, bool split) {
        std::vector<std::string> arguments = {"render", plugin, dir.file(in), "-o", dir.file(out)};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        if (split) arguments.push_back("--split-channels");
        const ProcessResult r = runRender(arguments);
        EXPECT_EQ(r.exitCode, 0) << describe(r);
    };
    render("in.wav", "out.wav", true);
    render("in0.wav", "out0.wav", false);
    render("in1.wav", "out1.wav", false);
    const Audio out = tooltest::readAudio(dir.file("out.wav"));
    ASSERT_EQ(out.channels, 2);
    for (int c = 0; c < 2; ++c) {
        const Audio alone = tooltest::readAudio(dir.file("out" + std::to_string(c) + ".wav"));
        // Checked first, because the loop below indexes `alone` by the frames of `out`.
        ASSERT_EQ(alone.frames(), out.frames());
        for (int64_t f = 0; f < out.frames(); ++f)
            ASSERT_EQ(out.at(f, c), alone.at(f, 0)) << "channel " << c << " frame " << f;
    }
    // Two silent results would also be equal, so this makes sure that sound came through. The left
    // input, a sine of amplitude 0.3, has an rms of about 0.21, well above the limit.
    EXPECT_GT(tooltest::rms(out, 0, 0, out.frames()), 0.05);
}

// `signature` is the text the written file must begin with, so the check looks at the content and
// not at the name.
struct PictureCase {
    const char* extension;
    std::string signature;
};

class ToolsHabitsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ToolsHabitsPictures, ResponseIsWrittenInTheFormatItsNameSays) {
    TempDir dir;
    const std::string plot = dir.file(std::string("r.") + GetParam().extension);
    const ProcessResult r = runRender({"response", tooltest::fixturePlugin("good"), "-o", plot});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const std::vector<uint8_t> bytes = tooltest::readBytes(plot);
    // The shorter of file and signature is taken: an empty or cut-off file then gives a short
    // `head` and a failed comparison instead of a read past the end.
    const std::string head(bytes.begin(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(
                                               bytes.size(), GetParam().signature.size())));
    EXPECT_EQ(head, GetParam().signature);
}

TEST_P(ToolsHabitsPictures, ScreenshotIsWrittenInTheFormatItsNameSays) {
    if (filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    const std::string picture = dir.file(std::string("s.") + GetParam().extension);
    const ProcessResult r = runRender({"screenshot", filter(), "-o", picture});
    // Tested before the exit code is asserted, so a machine without a display skips. Requiring a
    // non-zero code as well keeps a successful run from being skipped over its messages.
    if (r.exitCode != 0 && contains(r.err, "no X server")) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const std::vector<uint8_t> bytes = tooltest::readBytes(picture);
    // Shortened as in the response test, so a file smaller than its signature fails the comparison
    // cleanly.
    const std::string head(bytes.begin(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(
                                               bytes.size(), GetParam().signature.size())));
    EXPECT_EQ(head, GetParam().signature);
}

// Both tests above run for each row, eight in all. The "PNG" row shows that the case of the
// extension does not matter. In "\x89PNG" the escape ends before the P, which is no hexadecimal
// digit.
INSTANTIATE_TEST_SUITE_P(Tools, ToolsHabitsPictures,
                         ::testing::Values(PictureCase{"png", "\x89PNG"},
                                           PictureCase{"PNG", "\x89PNG"},
                                           PictureCase{"svg", "<?xml"}, PictureCase{"pdf", "%PDF"}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.extension);
                         });

}  // namespace
