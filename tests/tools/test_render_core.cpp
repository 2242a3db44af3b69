// SPDX-License-Identifier: ISC
// The renderer's parts: channel mapping, command-line parsing, the block
// loop with latency compensation, and the demo signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChannelMap.h"
#include "DemoSignal.h"
#include "FixtureProtocol.h"
#include "FrameStream.h"
#include "HostError.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "ToolTestSupport.h"
#include "Vst2HostedPlugin.h"

using namespace vodrin::render;
using vodrin::host::HostError;
using vodrin::host::Vst2HostedPlugin;

namespace {

// A row gives three channel counts, then either the two index vectors that make must return or a
// fragment of its error text. Rows with an error leave both vectors empty, and the test returns
// before comparing them.
struct MapCase {
    int file, inputs, outputs;
    // One entry per plug-in input: the file channel that feeds it, or -1 for silence. A stereo
    // file into four inputs gives {0, 1, -1, -1}.
    std::vector<int> inputFromFile;
    // One entry per file channel: the plug-in output it is taken from. A mono file with two
    // outputs gives {0}, so output 1 goes unused.
    std::vector<int> fileFromOutput;
    const char* error;  // nullptr when the map is valid
};

class ToolsRenderChannelMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(ToolsRenderChannelMapping, FollowsTheDocumentedRules) {
    const MapCase& c = GetParam();
    if (c.error) {
        try {
            ChannelMap::make(c.file, c.inputs, c.outputs);
            // FAIL returns from the test body instead of throwing a HostError, so the catch below
            // cannot mistake a missing error for the expected one. An exception of another type
            // passes the catch and fails the test as well.
            FAIL() << "expected an error";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
        return;
    }
    const ChannelMap map = ChannelMap::make(c.file, c.inputs, c.outputs);
    EXPECT_EQ(map.inputFromFile, c.inputFromFile);
    EXPECT_EQ(map.fileFromOutput, c.fileFromOutput);
}

// Builds the name from the three counts alone, so the row {2, 4, 2} becomes File2In4Out2.
// GoogleTest refuses duplicate names, so two rows may not share the same counts.
std::string mapName(const ::testing::TestParamInfo<MapCase>& info) {
    return "File" + std::to_string(info.param.file) + "In" + std::to_string(info.param.inputs) +
           "Out" + std::to_string(info.param.outputs);
}

// The refused rows put a zero in each of the three counts in turn, and also cover files with more
// channels than the plug-in has outputs.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsRenderChannelMapping,
    ::testing::Values(MapCase{1, 1, 1, {0}, {0}, nullptr},        // mono effect
                      MapCase{1, 2, 2, {0, 0}, {0}, nullptr},     // mono file feeds both inputs
                      MapCase{2, 2, 2, {0, 1}, {0, 1}, nullptr},  // stereo one to one
                      MapCase{
                          2, 4, 2, {0, 1, -1, -1}, {0, 1}, nullptr},  // side-chain inputs silent
                      MapCase{1, 1, 2, {0}, {0}, nullptr},            // mono in, stereo out: left
                      MapCase{3, 2, 2, {}, {}, "too many channels"},
                      MapCase{2, 2, 1, {}, {}, "too few plug-in outputs"},
                      MapCase{1, 0, 2, {}, {}, "takes no audio input"},
                      MapCase{1, 2, 0, {}, {}, "has no audio output"},
                      MapCase{0, 2, 2, {}, {}, "no audio channels"}),
    mapName);

// Runs the parser on an argv built like the one main receives, with a program name in slot 0 so
// that the caller's words start at slot 1.
RenderOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "render");
    std::vector<char*> argv;
    // The pointers aim into the strings' own buffers, so they are collected only after the insert
    // above, which may move the strings. The vector must not change again before the parser
    // returns.
    for (std::string& a : arguments) argv.push_back(a.data());
    return parseRenderOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ToolsRenderCommandLine, ReadsEveryOptionInBothSpellings) {
    const RenderOptions o =
        parse({"--param", "Gain=0.25", "--block=64", "--double", "-o", "out.wav", "in.wav",
               "--param=a=b=1", "--chunk", "c.bin", "--save-chunk=d.bin", "--compensate-latency",
               "-p", "x.so", "--rate", "48000", "--", "--odd-name.wav"});
    EXPECT_EQ(o.blockSize, 64);
    EXPECT_TRUE(o.doublePrecision);
    EXPECT_TRUE(o.compensateLatency);
    EXPECT_EQ(o.output, "out.wav");
    EXPECT_EQ(o.plugin.plugin, "x.so");
    EXPECT_EQ(o.plugin.chunkIn, "c.bin");
    EXPECT_EQ(o.plugin.chunkOut, "d.bin");
    EXPECT_EQ(o.sampleRate, 48000.0);
    EXPECT_TRUE(o.sampleRateGiven);
    ASSERT_EQ(o.plugin.parameters.size(), 2u);
    EXPECT_EQ(o.plugin.parameters[0].name, "Gain");
    EXPECT_EQ(o.plugin.parameters[0].value, 0.25f);
    EXPECT_EQ(o.plugin.parameters[1].name, "a=b");  // the value follows the last '='
    EXPECT_EQ(o.plugin.parameters[1].value, 1.0f);
    // Positional words keep their order even with options between them. After a bare "--" a word
    // that starts with dashes is positional too, which is how "--odd-name.wav" gets here.
    EXPECT_EQ(o.positional, (std::vector<std::string>{"in.wav", "--odd-name.wav"}));
}

class ToolsRenderCommandLineErrors : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ToolsRenderCommandLineErrors, AreUsageErrors) {
    EXPECT_THROW(parse(GetParam()), UsageError);
}

// The rows cover values outside the range, trailing characters, missing values, and a value given
// to a plain switch. The nan row matters because nan compares false with both ends of a range, so
// a test for "below 0 or above 1" alone would accept it.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsRenderCommandLineErrors,
    ::testing::Values(
        std::vector<std::string>{"--block", "0"}, std::vector<std::string>{"--block", "65537"},
        std::vector<std::string>{"--block", "1.5"}, std::vector<std::string>{"--block", "12x"},
        std::vector<std::string>{"--block"}, std::vector<std::string>{"--param", "Gain"},
        std::vector<std::string>{"--param", "Gain=1.5"},
        std::vector<std::string>{"--param", "Gain=-0.1"},
        std::vector<std::string>{"--param", "Gain=nan"},
        std::vector<std::string>{"--param", "=0.5"}, std::vector<std::string>{"--param", "Gain="},
        std::vector<std::string>{"--rate", "10"}, std::vector<std::string>{"--double=yes"},
        std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"-o"}));

// Stereo impulses at known frames, rendered through the fixture's pure delay.
struct AlignCase {
    int blockSize;
    bool compensate;
    bool doublePrecision;
    int64_t frames;
};

class ToolsRenderLatencyAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(ToolsRenderLatencyAlignment, ImpulsesLandWhereExpected) {
    const AlignCase& c = GetParam();
    // The impulses differ in frame, side, sign and size, so swapped channels or a shift by one
    // frame cannot produce the expected buffer.
    constexpr int64_t kLeftAt = 5, kRightAt = 9;
    std::vector<double> input(static_cast<size_t>(c.frames * 2), 0.0);
    // Samples are interleaved, so frame 5 left is index 10 and frame 9 right is index 19. The
    // guards keep the zero-frame case from writing into an empty vector.
    if (kLeftAt < c.frames) input[kLeftAt * 2] = 1.0;
    if (kRightAt < c.frames) input[kRightAt * 2 + 1] = -0.5;

    auto plugin = std::make_unique<Vst2HostedPlugin>(tooltest::fixturePlugin("good"));
    ASSERT_TRUE(plugin->setDoublePrecision(c.doublePrecision));
    plugin->prepare(44100.0, c.blockSize);
    VectorSource source(input, 2, 44100.0);
    VectorSink sink(2);
    RenderSettings settings;
    settings.blockSize = c.blockSize;
    // The loop gets the same precision and block size that the plug-in was set up with above; the
    // two have to agree.
    settings.doublePrecision = c.doublePrecision;
    settings.compensateLatency = c.compensate;
    settings.latency = plugin->latencySamples();
    const ChannelMap map = ChannelMap::make(2, 2, 2);
    const RenderResult result = renderStream(*plugin, map, source, sink, settings);

    // The output is as long as the input in both modes. Raw output loses the tail still inside the
    // delay; compensated output needs the plug-in to run on past the end of the input to push that
    // tail out.
    EXPECT_EQ(result.inputFrames, c.frames);
    EXPECT_EQ(result.outputFrames, c.frames);
    ASSERT_EQ(sink.frames(), c.frames);
    // Without compensation the impulses move later by the plug-in's delay. With a delay of 37 they
    // land on frames 42 and 46, so a 12-frame render is expected to be silent throughout.
    const int64_t shift = c.compensate ? 0 : kFixtureLatency;
    std::vector<double> expected(static_cast<size_t>(c.frames * 2), 0.0);
    if (kLeftAt + shift < c.frames) expected[static_cast<size_t>((kLeftAt + shift) * 2)] = 1.0;
    if (kRightAt + shift < c.frames)
        expected[static_cast<size_t>((kRightAt + shift) * 2 + 1)] = -0.5;
    // Exact comparison works in both precisions because 0, 1 and -0.5 have exact float values.
    EXPECT_EQ(sink.samples(), expected);
}

// Block sizes lie below, at and above the delay. 300 frames do not divide evenly by most of them:
// blocks of 7 leave 6 frames over, blocks of 37 leave 4 and blocks of 64 leave 44.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsRenderLatencyAlignment,
    ::testing::Values(AlignCase{1, true, false, 300}, AlignCase{7, true, false, 300},
                      AlignCase{37, true, true, 300}, AlignCase{64, true, false, 300},
                      AlignCase{512, true, true, 300}, AlignCase{64, false, false, 300},
                      AlignCase{512, false, true, 300},
                      AlignCase{16, true, false, 12},    // shorter than the latency
                      AlignCase{512, true, false, 37},   // exactly the latency
                      AlignCase{512, false, false, 12},  // all of it still in the delay
                      AlignCase{64, true, false, 0}),    // empty input
    [](const ::testing::TestParamInfo<AlignCase>& info) {
        const AlignCase& c = info.param;
        return "Block" + std::to_string(c.blockSize) + (c.compensate ? "Compensated" : "Raw") +
               (c.doublePrecision ? "Double" : "Float") + std::to_string(c.frames) + "Frames";
    });

TEST(ToolsRenderRenderer, MonoSourceFeedsBothInputsOfAStereoPlugin) {
    auto plugin = std::make_unique<Vst2HostedPlugin>(tooltest::fixturePlugin("good"));
    plugin->prepare(44100.0, 32);
    std::vector<double> input(100, 0.0);
    input[3] = 0.5;
    VectorSource source(input, 1, 44100.0);
    VectorSink sink(1);
    RenderSettings settings;
    settings.blockSize = 32;
    settings.compensateLatency = true;
    // The delay comes from the fixture's constant here, not from what the plug-in reports as in
    // the alignment test.
    settings.latency = kFixtureLatency;
    renderStream(*plugin, ChannelMap::make(1, 2, 2), source, sink, settings);
    ASSERT_EQ(sink.frames(), 100);
    // The impulse comes back on its own frame and at its own level, read from the left output, the
    // one a mono file keeps.
    EXPECT_EQ(sink.samples()[3], 0.5);
}

TEST(ToolsRenderRenderer, RejectsAMapThatDoesNotFitThePlugin) {
    auto plugin = std::make_unique<Vst2HostedPlugin>(tooltest::fixturePlugin("good"));
    plugin->prepare(44100.0, 32);
    VectorSource source(std::vector<double>(10, 0.0), 1, 44100.0);
    VectorSink sink(1);
    RenderSettings settings;
    settings.blockSize = 32;
    // A 1-in, 1-out map is valid by itself, as the mapping table shows, so the error has to come
    // from renderStream comparing the map with the stereo plug-in.
    EXPECT_THROW(renderStream(*plugin, ChannelMap::make(1, 1, 1), source, sink, settings),
                 HostError);
}

std::vector<double> readDemo(double rate, int channels) {
    DemoSignal demo(rate, channels);
    std::vector<double> samples(static_cast<size_t>(demo.length() * channels));
    // Asks for 100 frames more than there are: read must stop at the signal's length, which is all
    // the buffer holds. EXPECT is used because ASSERT cannot return from a function that yields a
    // value.
    EXPECT_EQ(demo.read(samples.data(), demo.length() + 100), demo.length());
    return samples;
}

TEST(ToolsRenderDemo, IsDeterministicAndHasTheAdvertisedLength) {
    const std::vector<double> first = readDemo(48000.0, 2);
    EXPECT_EQ(first, readDemo(48000.0, 2));
    // Six seconds at 48000 Hz in two channels make 576000 samples.
    EXPECT_EQ(first.size(), static_cast<size_t>(6.0 * 48000.0) * 2);
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 1.0);
    EXPECT_GE(*std::min_element(first.begin(), first.end()), -1.0);

    DemoSignal asFloat(48000.0, 2);
    std::vector<float> floats(first.size());
    asFloat.read(floats.data(), asFloat.length());
    // The float read must equal the double read rounded sample by sample, so both overloads have
    // to produce the same signal.
    for (size_t i = 0; i < floats.size(); ++i)
        ASSERT_EQ(floats[i], static_cast<float>(first[i])) << i;
}

TEST(ToolsRenderDemo, NoiseComesInBurstsWithDifferentSides) {
    const double rate = 44100.0;
    const std::vector<double> s = readDemo(rate, 2);
    // Sums the squares of one channel between two times in seconds, turning them into frame
    // indexes by truncation.
    auto energy = [&](double from, double to, int channel) {
        double sum = 0.0;
        for (auto i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate); ++i)
            sum += s[i * 2 + channel] * s[i * 2 + channel];
        return sum;
    };
    for (int burst = 0; burst < 5; ++burst) {
        const double start = burst * 0.5;
        EXPECT_GT(energy(start + 0.05, start + 0.25, 0), 1.0) << "burst " << burst;
        // A sum of squares is exactly zero only when the samples are too, so the gap must be true
        // silence. Both windows stay clear of the burst's edges.
        EXPECT_EQ(energy(start + 0.31, start + 0.49, 0), 0.0) << "gap after burst " << burst;
    }
    size_t differing = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.3 * rate); ++i)
        differing += s[i * 2] != s[i * 2 + 1];
    EXPECT_GT(differing, static_cast<size_t>(0.25 * rate));  // left and right noise are independent
}

// The sweep's instantaneous frequency is f1 * (f2/f1)^(t/T); zero crossings in a
// short window measure it.
TEST(ToolsRenderDemo, SweepRisesExponentially) {
    const double rate = 96000.0;
    const std::vector<double> s = readDemo(rate, 1);
    // A sine changes sign twice per cycle, so the frequency is the number of crossings over twice
    // the window: 40 crossings in 0.02 s give 1000 Hz. The sweep starts after the noise, hence the
    // added offset.
    auto measuredHz = [&](double seconds, double window) {
        const auto from =
            static_cast<size_t>((DemoSignal::kNoiseSeconds + seconds - window / 2) * rate);
        const auto to =
            static_cast<size_t>((DemoSignal::kNoiseSeconds + seconds + window / 2) * rate);
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0) != (s[i] < 0.0);
        return crossings / (2.0 * window);
    };
    for (double fraction : {0.25, 0.5, 0.75, 0.95}) {
        const double t = fraction * DemoSignal::kSweepSeconds;
        const double expected = DemoSignal::kSweepStartHz *
                                std::pow(DemoSignal::kSweepEndHz / DemoSignal::kSweepStartHz,
                                         t / DemoSignal::kSweepSeconds);
        // The 0.02 s floor takes over above 1000 Hz. Twenty cycles hold 40 crossings, so one
        // miscounted at an edge shifts the result by 2.5 percent, inside the 5 percent tolerance.
        const double window = std::max(0.02, 20.0 / expected);  // at least 20 cycles
        EXPECT_NEAR(measuredHz(t, window), expected, expected * 0.05) << "at " << t << " s";
    }
    const double mid = 0.5 * DemoSignal::kSweepSeconds + DemoSignal::kNoiseSeconds;
    double peak = 0.0;
    // Scans 10 ms from the middle of the sweep for the largest absolute sample, which comes close
    // to the sine's amplitude.
    for (auto i = static_cast<size_t>(mid * rate); i < static_cast<size_t>((mid + 0.01) * rate);
         ++i)
        peak = std::max(peak, std::fabs(s[i]));
    EXPECT_NEAR(peak, DemoSignal::kSweepLevel, 0.01);
}

}  // namespace
