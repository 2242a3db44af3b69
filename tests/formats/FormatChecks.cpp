// SPDX-License-Identifier: ISC
// The format-independent checks: what every build of the filter must do the
// same way whichever format's host drives it.
#include "FormatChecks.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AllocProbe.h"
#include "FormatSignals.h"

namespace vodrin::formats {

namespace {

// The effect's own parameter indices and its latency.
constexpr int EQ_GAIN = 0;
constexpr int EQ_FREQ = 1;
constexpr int EQ_FREQ_X10 = 2;
constexpr int ACTIVE = 3;
// Used both as the latency to be reported and as the number of zero samples put before the input
// in the delay check.
constexpr int LATENCY = 16;
constexpr int MAX_BLOCK = 4096;

// Root mean square of the samples from index from to the end, which leaves out the filter's start.
// The channel must be longer than from, or the division has no samples to count. The squares are
// formed in double.
double rms(const std::vector<float>& channel, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < channel.size(); ++i) sum += double(channel[i]) * channel[i];
    return std::sqrt(sum / double(channel.size() - from));
}

}  // namespace

// Makes a backend just to ask for its name, so the maker has to work while the test names are
// being built, before any test runs. The name ends up in a test name and should hold letters,
// digits and underscores only. The returned string is complete before the temporary backend is
// destroyed.
std::string FormatChecks::backendName(const ::testing::TestParamInfo<BackendMaker>& info) {
    return info.param()->name();
}

// A fatal failure here keeps the test body from running, so the tests can use backend without a
// check. Their instances are locals and are gone before the fixture releases the backend.
void FormatChecks::SetUp() {
    backend = GetParam()();
    ASSERT_NE(backend, nullptr);
}

// EXPECT is used because the ASSERT macros can't return from a function that gives back a value.
std::unique_ptr<FormatInstance> FormatChecks::fresh() {
    std::unique_ptr<FormatInstance> instance = backend->instantiate();
    EXPECT_NE(instance, nullptr);
    return instance;
}

TEST_P(FormatChecks, OffersTwoChannelsFourParametersAndSixteenSamplesOfLatency) {
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(44100.0, MAX_BLOCK));
    const int seen[4] = {instance->inputCount(), instance->outputCount(),
                         instance->parameterCount(), instance->latencySamples()};
    const int expected[4] = {2, 2, 4, LATENCY};
    EXPECT_TRUE(std::equal(seen, seen + 4, expected))
        << seen[0] << " " << seen[1] << " " << seen[2] << " " << seen[3];
}

// "Active" off is a clean delay at every rate; on, the tilt at its flat
// default keeps the level of the noise.
const double RATES[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                        88200, 96000, 176400, 192000, 352800, 384000};

TEST_P(FormatChecks, ActiveOffIsAnExactDelayAtEveryRate) {
    for (double rate : RATES) {
        SCOPED_TRACE(rate);
        auto instance = fresh();
        ASSERT_TRUE(instance->prepare(rate, 512));
        // Set after prepare() and before the first block, so the delay has to be exact from the
        // very first sample, with no fade from the default setting.
        instance->setParameter(ACTIVE, 0.0);
        const Planar in = testSignal(2, 3000);
        const Planar out = processInBlocks(*instance, in, {512});
        Planar delayed = in;
        for (auto& channel : delayed) {
            // Sixteen zeros go in front and the resize drops the last sixteen samples: input
            // sample 0 is expected at output 16, and input 2983 at output 2999.
            channel.insert(channel.begin(), LATENCY, 0.0f);
            channel.resize(in[0].size());
        }
        EXPECT_EQ(firstDifference(out, delayed), -1);
    }
}

TEST_P(FormatChecks, FlatDefaultKeepsTheLevelAtEveryRate) {
    for (double rate : RATES) {
        SCOPED_TRACE(rate);
        auto instance = fresh();
        ASSERT_TRUE(instance->prepare(rate, 512));
        const Planar in = testSignal(2, 8192);
        const Planar out = processInBlocks(*instance, in, {512});
        ASSERT_TRUE(allFinite(out));
        // Both levels skip the first 1000 samples, which leaves 7192. The bounds below are wide,
        // about -12 dB to +6 dB: they catch silence or a runaway level, not small errors of gain.
        const double ratio = rms(out[0], 1000) / rms(in[0], 1000);
        // White noise loses its top above the 33 kHz input low-pass at high rates.
        EXPECT_TRUE(ratio > 0.25 && ratio < 2.0) << ratio;
    }
}

// The same audio whatever the run lengths: single frames, primes, the
// prepared size, lengths varying from 0 up, in place or not.
struct Partition {
    const char* name;
    // Block lengths, used in turn and repeated until the input is used up; none may exceed the
    // prepared MAX_BLOCK.
    std::vector<int> pattern;
    bool inPlace;
};

TEST_P(FormatChecks, AnyBlockPartitionGivesTheSameAudio) {
    const Partition partitions[] = {
        {"one frame", {1}, false},
        {"small primes", {2, 3, 5, 7, 11, 13, 17}, false},
        {"largest prime below the block", {4093}, false},
        {"varying, with empty blocks", {0, 1, 64, 0, 1000, 17, 4096, 255}, false},
        {"in place, varying", {128, 1, 4000, 3}, true},
    };
    const Planar in = testSignal(2, 20000);
    auto reference = fresh();
    ASSERT_TRUE(reference->prepare(48000.0, MAX_BLOCK));
    // Off the flat middle on purpose. At 0.5 the gain is zero and the all-pass part drops out of
    // the sum, so a mistake in carrying its state across blocks would not be heard.
    reference->setParameter(EQ_GAIN, 0.8);
    // The reference takes four full blocks of 4096 and a last one of 3616 frames.
    const Planar expected = processInBlocks(*reference, in, {MAX_BLOCK});
    for (const Partition& partition : partitions) {
        SCOPED_TRACE(partition.name);
        auto instance = fresh();
        ASSERT_TRUE(instance->prepare(48000.0, MAX_BLOCK));
        instance->setParameter(EQ_GAIN, 0.8);
        EXPECT_EQ(
            firstDifference(processInBlocks(*instance, in, partition.pattern, partition.inPlace),
                            expected),
            -1);
    }
}

// A change between blocks applies from the next block on, the same way for
// any partition up to the change.
TEST_P(FormatChecks, AutomationBetweenBlocksTakesEffectAtTheBoundary) {
    const Planar in = testSignal(2, 6000);
    const int boundary = 2048;
    // Runs the head in blocks of firstBlock, changes gain and frequency, then runs the tail. Both
    // parts go through one instance without a second prepare(), so its history carries over the
    // boundary. The tail is always cut at 500, which leaves the head's cut and the value as the
    // differences between runs.
    auto run = [&](int firstBlock, double value) {
        auto instance = fresh();
        EXPECT_TRUE(instance->prepare(44100.0, MAX_BLOCK));
        Planar head(2), tail(2);
        for (int c = 0; c < 2; ++c) {
            head[c].assign(in[c].begin(), in[c].begin() + boundary);
            tail[c].assign(in[c].begin() + boundary, in[c].end());
        }
        Planar out = processInBlocks(*instance, head, {firstBlock});
        instance->setParameter(EQ_GAIN, value);
        instance->setParameter(EQ_FREQ, value);
        const Planar rest = processInBlocks(*instance, tail, {500});
        for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), rest[c].begin(), rest[c].end());
        return out;
    };
    // The boundary of 2048 is a multiple of both 64 and 1, so the change falls between whole
    // blocks in either run.
    const Planar changed = run(64, 0.0);
    EXPECT_EQ(firstDifference(run(1, 0.0), changed), -1);
    // Nothing of the change before the boundary, and a change after it.
    EXPECT_EQ(firstDifference(run(64, 0.5), changed), boundary);
}

// The value handed to the instance and the one expected back; they differ where a switch snaps, as
// 0.3 to 0.0 and 0.7 to 1.0.
struct ValueCase {
    int index;
    double set;
    double read;
};

TEST_P(FormatChecks, ParametersReadBackAsSetAndSwitchesSnapToTheirSteps) {
    const ValueCase cases[] = {
        {EQ_GAIN, 0.0, 0.0},     {EQ_GAIN, 1.0, 1.0},     {EQ_GAIN, 0.5, 0.5},
        {EQ_FREQ, 0.0, 0.0},     {EQ_FREQ, 1.0, 1.0},     {EQ_FREQ, 3.0 / 11.0, 3.0 / 11.0},
        {EQ_FREQ_X10, 1.0, 1.0}, {EQ_FREQ_X10, 0.3, 0.0}, {ACTIVE, 0.0, 0.0},
        {ACTIVE, 0.7, 1.0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " = " << c.set);
        auto instance = fresh();
        ASSERT_TRUE(instance->prepare(44100.0, 512));
        instance->setParameter(c.index, c.set);
        // The tolerance leaves room for values held as floats: 3/11 is then off by less than 2e-8.
        EXPECT_NEAR(instance->parameter(c.index), c.read, 1e-6);
    }
}

// The effect's chunk at its defaults (0.5, 0.5, 0, 1): tag, reserved word,
// size 56, four entries, one bank, bank 0, then ID and value per parameter.
TEST_P(FormatChecks, DefaultStateIsTheEffectsFiftySixByteChunk) {
    const std::vector<uint8_t> expected = {
        0x50, 0x6D, 0x74, 0x72, 0,    0,    0,    0,    0,    0,    0,    0x38, 0,    0,
        0,    4,    0,    0,    0,    1,    0,    0,    0,    0,    0x45, 0x51, 0x47, 0x61,
        0x3F, 0,    0,    0,    0x45, 0x51, 0x46, 0x72, 0x3F, 0,    0,    0,    0x45, 0x51,
        0x31, 0x30, 0,    0,    0,    0,    0x41, 0x63, 0x74, 0x76, 0x3F, 0x80, 0,    0};
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(44100.0, 512));
    EXPECT_EQ(stateChunk(instance->saveState()), expected);
}

TEST_P(FormatChecks, StateRoundTripRestoresTheSameBytesAndTheSameAudio) {
    auto first = fresh();
    ASSERT_TRUE(first->prepare(44100.0, 1024));
    first->setParameter(EQ_GAIN, 0.2);
    first->setParameter(EQ_FREQ, 0.9);
    first->setParameter(EQ_FREQ_X10, 1.0);
    // Saved before any audio runs. Both instances then enter the comparison below with an empty
    // history, and a difference can come only from the restored values.
    const std::vector<uint8_t> state = first->saveState();
    auto second = fresh();
    ASSERT_TRUE(second->prepare(44100.0, 1024));
    ASSERT_TRUE(second->restoreState(state));
    EXPECT_EQ(second->saveState(), state);
    const Planar in = testSignal(2, 5000);
    EXPECT_EQ(
        firstDifference(processInBlocks(*second, in, {1024}), processInBlocks(*first, in, {1024})),
        -1);
}

// Whatever a host hands back, the instance stays sound: parameters in range
// (the saved chunk is the effect's 56 bytes), finite audio; too short a
// state is refused and changes nothing.
struct GarbageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool refused;
};

// Repeatable bytes for a given seed. The unsigned arithmetic wraps at 2^32, and the top byte is
// taken because the low bits of such a generator repeat after short periods.
std::vector<uint8_t> noiseBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

TEST_P(FormatChecks, GarbageTruncatedAndEmptyStatesAreAnsweredSafely) {
    std::vector<uint8_t> hugeCounts = {0x50, 0x6D, 0x74, 0x72, 0,    0,    0,    0,    0,    0,
                                       0,    0x38, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF};
    hugeCounts.resize(56, 0x41);
    const GarbageCase cases[] = {
        {"empty", {}, true},
        {"three bytes", {0x50, 0x6D, 0x74}, true},
        {"56 bytes of noise", noiseBytes(56, 7), false},
        {"tag and 20 bytes",
         {0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0, 0, 0, 0x38, 0, 0, 0, 4, 0, 0, 0, 1},
         false},
        {"header counts past the data", hugeCounts, false},
        {"a megabyte of noise", noiseBytes(1 << 20, 3), false},
    };
    for (const GarbageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto instance = fresh();
        ASSERT_TRUE(instance->prepare(44100.0, 512));
        instance->setParameter(EQ_GAIN, 0.25);
        const std::vector<uint8_t> before = instance->saveState();
        const bool accepted = instance->restoreState(c.bytes);
        const std::vector<uint8_t> after = instance->saveState();
        const Planar out = processInBlocks(*instance, testSignal(2, 2048), {512});
        EXPECT_TRUE(accepted != c.refused && stateChunk(after).size() == 56 &&
                    std::memcmp(after.data(), "Pmtr", 4) == 0 && allFinite(out) &&
                    (!c.refused || after == before))
            << "accepted " << accepted << ", " << after.size() << " bytes";
    }
}

// Many instances at once, each with its own setting, processed in turn:
// each sounds as a lone instance with its setting does.
TEST_P(FormatChecks, ManyInstancesKeepTheirOwnSettings) {
    constexpr int COUNT = 24;
    const Planar in = testSignal(2, 4096);
    std::vector<std::unique_ptr<FormatInstance>> instances;
    for (int k = 0; k < COUNT; ++k) {
        instances.push_back(fresh());
        ASSERT_TRUE(instances.back()->prepare(44100.0, 256));
        // Spreads the gains evenly from 0 to 1: k = 12 gets 12/23, about 0.52.
        instances.back()->setParameter(EQ_GAIN, k / double(COUNT - 1));
    }
    std::vector<Planar> outputs(COUNT, Planar(2, std::vector<float>(4096)));
    // Sixteen rounds of 256 frames. All instances take a block before any takes its next, so
    // history or settings shared between them would mix.
    for (int done = 0; done < 4096; done += 256) {
        for (int k = 0; k < COUNT; ++k) {
            // The cast serves the process() signature. All instances read this same input, so one
            // that wrote to it would spoil the audio of the others.
            float* inPointers[2] = {const_cast<float*>(in[0].data()) + done,
                                    const_cast<float*>(in[1].data()) + done};
            float* outPointers[2] = {outputs[k][0].data() + done, outputs[k][1].data() + done};
            instances[k]->process(inPointers, outPointers, 256);
        }
    }
    for (int k : {0, COUNT / 2, COUNT - 1}) {
        SCOPED_TRACE(k);
        auto alone = fresh();
        ASSERT_TRUE(alone->prepare(44100.0, 256));
        alone->setParameter(EQ_GAIN, k / double(COUNT - 1));
        EXPECT_EQ(firstDifference(processInBlocks(*alone, in, {256}), outputs[k]), -1);
    }
}

// With the allocation probe preloaded (every build but the sanitizers'),
// processing and automating between blocks allocate nothing and lock nothing.
TEST_P(FormatChecks, ProcessingAllocatesNothingAndLocksNothing) {
    using Mark = void (*)(int);
    using Reset = void (*)();
    using Read = void (*)(VodrinAllocCounts*);
    // Looked up at run time, so the test binary needs no link to the probe; without the preload
    // the lookups give null and the test is skipped.
    auto mark = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeMarkAudioThread"));
    auto reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeReset"));
    auto read = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeRead"));
    if (mark == nullptr || reset == nullptr || read == nullptr)
        GTEST_SKIP() << "the allocation probe is not preloaded";
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(44100.0, 512));
    const Planar in = testSignal(2, 512);
    // The output storage is allocated here, before counting starts.
    Planar out = in;
    float* inPointers[2] = {const_cast<float*>(in[0].data()), const_cast<float*>(in[1].data())};
    float* outPointers[2] = {out[0].data(), out[1].data()};
    instance->process(inPointers, outPointers, 512);  // first-use work outside the count
    reset();
    mark(1);
    for (int k = 0; k < 40; ++k) {
        // Lengths stay within 1 to 512: k = 1 gives 38, and k = 14 gives 7 because 518 wraps to 6.
        instance->process(inPointers, outPointers, 1 + (k * 37) % 512);
        // The index repeats every 4 turns and the value every 7, so the first 28 of the 40 turns
        // cover all pairs of parameter and value, both ends of the range included.
        instance->setParameter(k % 4, (k % 7) / 6.0);
    }
    mark(0);
    VodrinAllocCounts counts{};
    read(&counts);
    EXPECT_EQ(counts.mallocs + counts.callocs + counts.reallocs + counts.frees + counts.mutexLocks,
              0u)
        << counts.mallocs << " mallocs, " << counts.frees << " frees, " << counts.mutexLocks
        << " locks";
}

TEST_P(FormatChecks, DoublePrecisionGivesTheFloatAudioWhereOffered) {
    auto single = fresh();
    if (!single->supportsDouble()) GTEST_SKIP() << backend->name() << " processes floats only";
    auto twice = fresh();
    ASSERT_TRUE(single->prepare(96000.0, 256));
    ASSERT_TRUE(twice->prepare(96000.0, 256));
    const Planar in = testSignal(2, 256);
    const Planar out = processInBlocks(*single, in, {256});
    // Widening a float to double is exact, so both instances get the same input; what differs is
    // the precision of the processing and of the output.
    std::vector<std::vector<double>> din(2), dout(2, std::vector<double>(256));
    for (int c = 0; c < 2; ++c) din[c].assign(in[c].begin(), in[c].end());
    double* inPointers[2] = {din[0].data(), din[1].data()};
    double* outPointers[2] = {dout[0].data(), dout[1].data()};
    twice->processDouble(inPointers, outPointers, 256);
    double worst = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i) worst = std::max(worst, std::fabs(dout[c][i] - out[c][i]));
    // Compared within a tolerance, not bit by bit, since the float output is rounded to about
    // seven digits.
    EXPECT_LT(worst, 1e-6);
}

// The host's bypass, whichever way the format switches it, gives the input
// delayed by the latency, even while the tilt is far from flat; switched off
// again the tilt is back.
TEST_P(FormatChecks, BypassedOutputIsTheInputDelayedByTheLatency) {
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(48000.0, 512));
    instance->setParameter(EQ_GAIN, 0.1);
    ASSERT_TRUE(instance->setBypass(true)) << backend->name() << " offers no bypass";
    const Planar in = testSignal(2, 3000);
    Planar delayed = in;
    for (auto& channel : delayed) {
        channel.insert(channel.begin(), LATENCY, 0.0f);
        channel.resize(in[0].size());
    }
    EXPECT_EQ(firstDifference(processInBlocks(*instance, in, {512}), delayed), -1);
    ASSERT_TRUE(instance->setBypass(false));
    EXPECT_NE(firstDifference(processInBlocks(*instance, in, {512}), delayed), -1);
}

// Plain ranges, defaults and units as the format's host reads them: one
// model in every format that has plain values (VST 2.4 has none).
TEST_P(FormatChecks, PlainRangesDefaultsAndUnitsAreTheSameEverywhere) {
    const double lift = 20.0 * std::log10(2.0);
    const struct {
        double minimum, maximum, defaultValue;
        const char* unit;
    } expected[4] = {
        {-lift, lift, 0.0, "dB (+ highs up, - lows up)"},
        {26.0, 2200.0, 230.0, "Hz"},
        {0.0, 1.0, 0.0, ""},
        {0.0, 1.0, 1.0, ""},
    };
    auto instance = fresh();
    for (int index = 0; index < 4; ++index) {
        FormatInstance::PlainRange range;
        if (!instance->plainRange(index, range)) {
            EXPECT_EQ(backend->name(), "vst2");
            continue;
        }
        EXPECT_NEAR(range.minimum, expected[index].minimum, 1e-5) << index;
        EXPECT_NEAR(range.maximum, expected[index].maximum, 1e-4) << index;
        EXPECT_NEAR(range.defaultValue, expected[index].defaultValue, 1e-5) << index;
        EXPECT_EQ(range.unit, expected[index].unit) << index;
    }
}

// The effect's one preset list, where the format lets a host list presets
// (VST 2.4 keeps its single program "Default"; CLAP 1.1.6 has no preset list
// for hosts): loading one sets its values.
TEST_P(FormatChecks, FactoryPresetsAreTheEffectsOwnList) {
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(44100.0, 512));
    const std::vector<std::string> names = instance->presetNames();
    if (backend->name() == "vst2" || backend->name() == "clap") {
        EXPECT_TRUE(names.empty());
        return;
    }
    // LV2 hosts list presets in the order of their data; VST3's list is the effect's.
    std::vector<std::string> listed = names;
    if (backend->name() == "lv2") std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, backend->name() == "lv2"
                          ? (std::vector<std::string>{"Air", "Bright", "Flat", "Warm"})
                          : (std::vector<std::string>{"Flat", "Warm", "Bright", "Air"}));
    // "Air": tilt and corner at table entry 7, x10 on, active.
    ASSERT_TRUE(instance->loadPreset("Air"));
    const double values[4] = {7.0 / 11.0, 7.0 / 11.0, 1.0, 1.0};
    for (int index = 0; index < 4; ++index)
        EXPECT_NEAR(instance->parameter(index), values[index], 1e-6) << index;
    // The processor took it too: its state is the preset's.
    auto reference = fresh();
    ASSERT_TRUE(reference->prepare(44100.0, 512));
    for (int index = 0; index < 4; ++index) reference->setParameter(index, values[index]);
    EXPECT_EQ(stateChunk(instance->saveState()), stateChunk(reference->saveState()));
    EXPECT_FALSE(instance->loadPreset("Loud"));
}

// The texts a host shows at both ends and the middle. VST 2.4 keeps its
// display texts as they always were ("EQ Gain" unsigned: both ends read 6.0);
// VST3 words the model's plain values (signed by the end the tilt lifts). An
// LV2 host words the port's plain value itself (the ranges check covers it).
TEST_P(FormatChecks, TextsAtTheEndsAndTheMiddleAreTheFormatsOwn) {
    const std::vector<std::vector<std::string>> vst2 = {{"6.0", "0.0", "6.0"},
                                                        {"26.0", "230.0", "2200.0"},
                                                        {"Off", "On", "On"},
                                                        {"Off", "On", "On"}};
    const std::vector<std::vector<std::string>> vst3 = {{"-6.0", "0.0", "+6.0"},
                                                        {"26.0", "230.0", "2200.0"},
                                                        {"Off", "On", "On"},
                                                        {"Off", "On", "On"}};
    if (backend->name() == "lv2") GTEST_SKIP() << "an LV2 host words port values itself";
    const auto& expected = backend->name() == "vst2" ? vst2 : vst3;
    auto instance = fresh();
    ASSERT_TRUE(instance->prepare(44100.0, 512));
    const double values[3] = {0.0, 0.5, 1.0};
    for (int index = 0; index < 4; ++index) {
        for (int v = 0; v < 3; ++v) {
            instance->setParameter(index, values[v]);
            // A block hands the change on, as a host's would.
            processInBlocks(*instance, testSignal(2, 64), {64});
            EXPECT_EQ(instance->parameterText(index), expected[size_t(index)][size_t(v)])
                << index << " at " << values[v];
        }
    }
}

}  // namespace vodrin::formats
