// SPDX-License-Identifier: ISC
// The filter's sample loop: latency, impulse and sine responses, the dry
// path, silence, clipping, block-cut independence, float and double
// agreement, in-place buffers and recovery from non-finite input.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>

#include "FilterTestSupport.h"
#include "QNFlushDenormals.h"

namespace {

// Puts the whole signal into sample 0, so an index in the output reads directly as a delay in
// samples. length must be at least 1, because channel[0] is written without a check.
Signal impulse(size_t channels, size_t length, double height) {
    Signal s(channels, std::vector<double>(length, 0.0));
    for (auto& channel : s) channel[0] = height;
    return s;
}

TEST(FilterKernel, DefaultImpulsePeaksSixteenSamplesLate) {
    FilterProbe filter;
    const Signal out = processStream<double>(filter, impulse(2, 128, 1.0), {128});
    for (const auto& channel : out) {
        size_t peak = 0;
        for (size_t i = 0; i < channel.size(); ++i) {
            // The strict comparison keeps the earliest of equal peaks. An all-zero channel would
            // leave peak at 0 and fail the check for 16.
            if (std::fabs(channel[i]) > std::fabs(channel[peak])) peak = i;
        }
        EXPECT_EQ(peak, 16u);
        // 0.89 agrees with two figures from the set-up tests: the centre tap, 4 * 0.768 / pi =
        // 0.978, times the low-pass coefficient 0.91.
        EXPECT_NEAR(channel[16], 0.89, 0.01);
        EXPECT_NEAR(channel[17], 0.1, 0.01);
    }
    EXPECT_EQ(filter.getClip(0), 0);  // the wet value stays below full scale
}

// Each row is one way to reach the dry path: the active parameter below 0.5, bypass, or both
// together. All three must give the same output.
struct DryRow {
    const char* name;
    float activeValue;
    bool bypass;
};

// Readable, stable test names in listings.
void PrintTo(const DryRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterDryPath : public ::testing::TestWithParam<DryRow> {};

TEST_P(FilterDryPath, InputComesOutExactlySixteenSamplesLate) {
    FilterProbe filter;
    filter.setParameter(3, GetParam().activeValue, false, true);
    filter.setBypass(GetParam().bypass);
    const Signal in = musicLikeSignal(2, 300, 3);
    // 300 samples in blocks of 37 make eight full blocks and one of 4, so the 16-sample delay has
    // to carry over block ends that are not multiples of 16.
    const Signal out = processStream<double>(filter, in, {37});
    for (size_t c = 0; c < 2; ++c) {
        for (size_t i = 0; i < 16; ++i) EXPECT_EQ(out[c][i], 0.0);
        // Exact equality rules out scaling or filtering on the dry path. ASSERT stops at the first
        // mismatch instead of printing hundreds of them.
        for (size_t i = 16; i < 300; ++i) ASSERT_EQ(out[c][i], in[c][i - 16]) << c << " " << i;
    }
    // The dry path leaves the wet memories alone.
    EXPECT_EQ(filter.inputBufferPosition, 0);
    // A wet run moves both values away from zero, as the reset test in the set-up tests relies on,
    // so zeros here show that the wet path did not run.
    EXPECT_EQ(filter.preFilterState[0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Switches, FilterDryPath,
                         ::testing::Values(DryRow{"ActiveOff", 0.0f, false},
                                           DryRow{"Bypassed", 1.0f, true},
                                           DryRow{"Both", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 5000 samples in blocks of 512 are long enough for the input window to move back three times, so
// the history copy is covered as well as the filter arithmetic.
TEST(FilterKernel, SilenceStaysExactSilenceOnBothPaths) {
    for (float activeValue : {1.0f, 0.0f}) {
        FilterProbe filter;
        filter.setAll(0.1f, 0.8f, 1.0f, activeValue);
        const Signal out =
            processStream<double>(filter, Signal(2, std::vector<double>(5000, 0.0)), {512});
        for (const auto& channel : out) {
            // -0.0 == 0.0 is true, so the sign bit is tested separately to reject a negative zero.
            for (double v : channel) ASSERT_TRUE(v == 0.0 && !std::signbit(v)) << activeValue;
        }
    }
}

// gainDb is the absolute gain from input to output, so it includes the input low-pass and the
// interpolator. The tilt rows further down remove both by taking a ratio.
struct SineRow {
    const char* name;
    float eqGain;
    double frequency;
    double gainDb;
    double tolerance;
};

// Readable, stable test names in listings.
void PrintTo(const SineRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterSineResponse : public ::testing::TestWithParam<SineRow> {};

TEST_P(FilterSineResponse, SettledGainAt44100) {
    const SineRow& row = GetParam();
    FilterProbe filter(44100.0f, 512);
    filter.setParameter(0, row.eqGain, false, true);
    EXPECT_NEAR(sineGainDb(filter, row.frequency, 44100.0), row.gainDb, row.tolerance);
}

// The output is 1 - g * A, where the all-pass A runs from 1 at DC to -1 far above the corner. With
// g = -1 the DC gain is 2, or 6.02 dB; at the corner A is -j, so the gain is sqrt(2), or 3.01 dB;
// far above it the two terms cancel. With g = +1 the picture is mirrored: 50 Hz against a 354 Hz
// corner gives 6.02 - 17.08 = -11.06 dB.
INSTANTIATE_TEST_SUITE_P(
    Figures, FilterSineResponse,
    ::testing::Values(
        // Flat: only the input low-pass and the interpolator's edge show.
        SineRow{"Flat1k", 0.5f, 1000, 0.0, 0.01}, SineRow{"Flat10k", 0.5f, 10000, -0.76, 0.03},
        SineRow{"Flat20k", 0.5f, 20000, -2.03, 0.05},
        // g = -1 around the 354 Hz corner: a low-pass with gain 2.
        SineRow{"LowLift50", 0.0f, 50, 5.9, 0.1}, SineRow{"LowLiftCorner", 0.0f, 354, 3.0, 0.1},
        SineRow{"LowLift15k", 0.0f, 15000, -28.0, 0.5},
        // g = +1: a high-pass with gain 2.
        SineRow{"HighLift50", 1.0f, 50, -11.1, 0.15}, SineRow{"HighLift2k", 1.0f, 2000, 5.9, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

// The tilt relative to the flat setting is |1 - g A| with A the first-order
// all-pass at the oversampled rate: the input low-pass and the interpolator
// cancel out of the ratio.
struct TiltRow {
    float rate;
    float eqGain;
    float eqFreq;
    float x10;
    double frequency;
};

// Readable, stable test names in listings.
void PrintTo(const TiltRow& r, std::ostream* os) {
    *os << r.rate << " " << r.eqGain << " " << r.eqFreq << " " << r.x10 << " " << r.frequency;
}

class FilterTiltShape : public ::testing::TestWithParam<TiltRow> {};

// Compares the measured difference between a tilted and a flat setting with the closed formula.
// The model is built from the filter's own gain, corner and oversampling, so a wrong table entry
// is not caught here but in the set-up tests.
TEST_P(FilterTiltShape, MatchesTheAllPassModel) {
    const TiltRow& row = GetParam();
    FilterProbe filter(row.rate, 512);
    filter.setAll(0.5f, row.eqFreq, row.x10, 1.0f);
    // The flat run uses the same filter and corner as the tilted one. Between the two, parameter 0
    // alone changes, so whatever else shapes the response drops out of the dB difference.
    const double flat = sineGainDb(filter, row.frequency, row.rate);
    filter.setParameter(0, row.eqGain, false, true);
    const double tilted = sineGainDb(filter, row.frequency, row.rate);

    // Has to be read after the tilt is set; before that, g is still the flat setting's 0.
    const double g = filter.gain;
    const double oversampledRate = filter.oversampling * static_cast<double>(row.rate);
    // The tangent maps the corner to the digital frequency scale, so the all-pass turns by exactly
    // 90 degrees there. For 354 Hz at 176400 Hz, t is about 0.0063 and c about -0.9875.
    const double t = std::tan(TEST_PI * filter.allPassCorner() / oversampledRate);
    const double c = (t - 1.0) / (t + 1.0);
    const double w = 2.0 * TEST_PI * row.frequency / oversampledRate;
    // A(e^jw) = (c + e^-jw) / (1 + c e^-jw)
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> allPass = (c + z1) / (1.0 + c * z1);
    // For the row with eqGain 1 at 354 Hz the sine sits on the corner: A is -j, |1 + j| is
    // sqrt(2), and the model gives 3.01 dB.
    const double model = 20.0 * std::log10(std::abs(1.0 - g * allPass));
    EXPECT_NEAR(tilted - flat, model, 0.03) << "g " << g;
}

// 354 Hz and 3540 Hz are the corners for eqFreq 0.5 without and with the tenfold switch. The three
// rates cover oversampling by 4, 2 and 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, FilterTiltShape,
    ::testing::Values(TiltRow{44100, 0.0f, 0.5f, 0, 100}, TiltRow{44100, 0.0f, 0.5f, 0, 1000},
                      TiltRow{44100, 1.0f, 0.5f, 0, 354}, TiltRow{44100, 0.8f, 0.2f, 0, 3000},
                      TiltRow{44100, 0.3f, 0.9f, 1, 5000}, TiltRow{44100, 1.0f, 1.0f, 1, 12000},
                      TiltRow{96000, 0.0f, 0.5f, 1, 3540}, TiltRow{96000, 1.0f, 1.0f, 1, 30000},
                      TiltRow{192000, 0.1f, 0.6f, 0, 700}));

struct ModelRow {
    float rate;
    float eqGain;
    float eqFreq;
    float x10;
};

// Readable, stable test names in listings.
void PrintTo(const ModelRow& r, std::ostream* os) {
    *os << r.rate << " " << r.eqGain << " " << r.eqFreq << " " << r.x10;
}

class FilterWetModel : public ::testing::TestWithParam<ModelRow> {};

// Compares sample by sample with no tolerance. Even regrouping a sum in the kernel can change the
// last bit and fail this test, so the model has to follow the kernel's order of operations.
TEST_P(FilterWetModel, MatchesThePlainModelToTheLastBit) {
    const ModelRow& row = GetParam();
    FilterProbe filter(row.rate, 512);
    filter.setAll(row.eqGain, row.eqFreq, row.x10, 1.0f);
    const Signal in = musicLikeSignal(2, 6000, 17);
    // Blocks of 512 and 100 mix full and short calls, so the history also crosses block ends at
    // uneven positions.
    const Signal got = processStream<double>(filter, in, {512, 100});
    // firstDifference gives -1 when the two signals agree throughout.
    EXPECT_EQ(firstDifference(got, wetPathModel(filter, in)), -1);
}

// The rates give oversampling by 4, 4, 4, 2 and 1, so each factor the filter uses is compared with
// the model at least once.
INSTANTIATE_TEST_SUITE_P(Settings, FilterWetModel,
                         ::testing::Values(ModelRow{44100, 0.5f, 0.5f, 0},
                                           ModelRow{44100, 0.1f, 0.8f, 1},
                                           ModelRow{48000, 0.93f, 0.2f, 0},
                                           ModelRow{96000, 0.7f, 0.6f, 1},
                                           ModelRow{192000, 0.0f, 1.0f, 1}));

// blockSize is the maximum announced at set-up; cuts are the lengths then passed to the calls, and
// none of them may exceed it.
struct CutRow {
    const char* name;
    int32_t blockSize;
    std::vector<int32_t> cuts;
};

// Readable, stable test names in listings.
void PrintTo(const CutRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterBlockCuts : public ::testing::TestWithParam<CutRow> {};

// Block length must not affect the result, because a host may cut the stream anywhere. The two
// runs move their input window at different points of the signal, so history lost or shifted in a
// move shows up as a difference.
TEST_P(FilterBlockCuts, SameOutputAsUnbrokenBlocks) {
    const CutRow& row = GetParam();
    // 12388 samples are three full blocks of 4096 plus 100, or 24 blocks of 512 plus 100, so both
    // reference runs end in a partial block.
    const Signal in = musicLikeSignal(2, 3 * 4096 + 100, 11);
    FilterProbe reference(44100.0f, row.blockSize);
    reference.setAll(0.85f, 0.35f, 1.0f, 1.0f);
    const Signal expected = processStream<double>(reference, in, {row.blockSize});
    FilterProbe cut(44100.0f, row.blockSize);
    cut.setAll(0.85f, 0.35f, 1.0f, 1.0f);
    const Signal got = processStream<double>(cut, in, row.cuts);
    EXPECT_EQ(firstDifference(got, expected), -1);
}

// The 0 in B512Mixed puts an empty block in the middle of a running stream, and 511 lies one below
// the announced maximum.
INSTANTIATE_TEST_SUITE_P(Cuts, FilterBlockCuts,
                         ::testing::Values(CutRow{"B512x1", 512, {1}}, CutRow{"B512x7", 512, {7}},
                                           CutRow{"B512x64", 512, {64}},
                                           CutRow{"B512Mixed", 512, {512, 3, 0, 200, 511}},
                                           CutRow{"B4096x1", 4096, {1}},
                                           CutRow{"B4096x7", 4096, {7}},
                                           CutRow{"B4096x512", 4096, {512}},
                                           CutRow{"B4096Mixed", 4096, {4096, 1, 2047, 2048, 64}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterKernel, WindowMovesBackAfterEveryThirdBlockOf512) {
    FilterProbe filter(44100.0f, 512);
    const Signal block = musicLikeSignal(2, 512, 2);
    // 1536 never shows up at a block's end: after the third block the move has already been made
    // and the position is back at 0.
    const int32_t expected[] = {512, 1024, 0, 512, 1024, 0};
    for (int32_t position : expected) {
        processStream<double>(filter, block, {512});
        EXPECT_EQ(filter.inputBufferPosition, position);
    }
    // After the move the newest 32 samples of history sit at the start (the
    // copy leaves its source in place), the newest one last.
    const double* buffer = filter.inputBuffers[0].get();
    // The position marks where the 32 samples of history begin, and new samples go behind them.
    // From position 1024 the last block filled 1056 to 1567, so its newest 32 samples lie at 1536
    // to 1567 and were copied to 0 to 31.
    EXPECT_EQ(std::vector<double>(buffer, buffer + 32),
              std::vector<double>(buffer + 1536, buffer + 1568));
    // The buffer holds input that has already passed the low-pass, so its newest entry equals that
    // filter's memory.
    EXPECT_EQ(buffer[31], filter.preFilterState[0]);
    // Guards the comparisons above, which two stretches of zeros would also pass.
    EXPECT_NE(buffer[31], 0.0);
}

// Nothing rounds the memories at a block's end (that would make the result
// depend on where blocks end): an empty block leaves even a memory in the
// subnormal range exactly as it was.
TEST(FilterKernel, EmptyBlockChangesNoMemory) {
    FilterProbe filter(44100.0f, 512);
    // 1e-40 is subnormal as a float but normal as a double, while 1e-310 is subnormal even as a
    // double. Rounding at either limit would change one of the two.
    filter.sectionState[0][0] = 1e-40;
    filter.preFilterState[1] = 1e-310;
    // With a length of 0 the channel pointers may be null, so the kernel must not read through
    // them.
    float* none[2] = {nullptr, nullptr};
    filter.processFloat(none, none, 0);
    EXPECT_EQ(filter.sectionState[0][0], 1e-40);
    EXPECT_EQ(filter.preFilterState[1], 1e-310);
    EXPECT_EQ(filter.dryDelayPosition, 0);
    EXPECT_EQ(filter.inputBufferPosition, 0);
}

// In the flush-to-zero mode the plug-in formats process in, a tail decays to
// exact zero, memories included.
TEST(FilterKernel, TailDecaysToExactZero) {
    // Needs a name: an unnamed temporary would be destroyed at once and end the mode before any
    // processing.
    QNHelpers::ScopedFlushDenormals mode;
    FilterProbe filter(44100.0f, 512);
    // This is the slowest tail: the lowest corner, 40 Hz, puts the all-pass pole at about 0.9986
    // per oversampled step. Falling from 1 to below 2.2e-308 takes roughly 500000 steps, and the
    // 197952 trailing zeros give about 792000 at fourfold oversampling.
    filter.setAll(0.0f, 0.0f, 0.0f, 1.0f);
    Signal in = musicLikeSignal(2, 2048, 4);
    in[0].resize(200000, 0.0);
    in[1].resize(200000, 0.0);
    const Signal out = processStream<double>(filter, in, {512});
    EXPECT_EQ(out[0].back(), 0.0);
    EXPECT_EQ(filter.sectionState[0][0], 0.0);
    EXPECT_EQ(filter.preFilterState[0], 0.0);
}

struct FloatRow {
    const char* name;
    float activeValue;
    int32_t cut;
};

// Readable, stable test names in listings.
void PrintTo(const FloatRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterPrecisions : public ::testing::TestWithParam<FloatRow> {};

TEST_P(FilterPrecisions, FloatAgreesWithDoubleUpToNarrowing) {
    Signal in = musicLikeSignal(2, 5000, 8);
    for (auto& channel : in) {
        // Narrowing the input first gives both runs the same values; otherwise the float run would
        // start from rounded samples and the double run would not.
        for (double& v : channel) v = static_cast<float>(v * 3.0);  // some samples clip
    }
    FilterProbe single(44100.0f, 512);
    FilterProbe twice(44100.0f, 512);
    single.setAll(0.2f, 0.6f, 0.0f, GetParam().activeValue);
    twice.setAll(0.2f, 0.6f, 0.0f, GetParam().activeValue);
    const Signal a = processStream<float>(single, in, {GetParam().cut});
    Signal b = processStream<double>(twice, in, {GetParam().cut});
    for (auto& channel : b) {
        // The float run may differ from the double run in its final rounding alone, so the same
        // rounding here allows an exact comparison.
        for (double& v : channel) v = static_cast<float>(v);
    }
    EXPECT_EQ(firstDifference(a, b), -1);
    EXPECT_EQ(single.getClip(0), twice.getClip(0));
    // Without this check, the equality above would also hold if neither run had noticed the
    // clipping.
    EXPECT_EQ(single.getClip(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, FilterPrecisions,
                         ::testing::Values(FloatRow{"Wet", 1.0f, 512}, FloatRow{"Wet7", 1.0f, 7},
                                           FloatRow{"Dry", 0.0f, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterKernel, InPlaceBuffersGiveTheSameOutput) {
    const Signal in = musicLikeSignal(2, 1500, 6);
    FilterProbe separate(44100.0f, 512);
    const Signal expected = processStream<double>(separate, in, {512});
    FilterProbe inPlace(44100.0f, 512);
    Signal buffers = in;
    for (size_t start = 0; start < 1500; start += 500) {
        // Input and output are the same memory, so the kernel must be done with an input sample
        // before it overwrites it. The calls take 500 samples and the reference 512, which is
        // allowed because block length does not affect the output.
        double* pointers[2] = {buffers[0].data() + start, buffers[1].data() + start};
        inPlace.processDouble(pointers, pointers, 500);
    }
    EXPECT_EQ(firstDifference(buffers, expected), -1);
}

// The last constructor argument sets one channel, yet two pointers are passed on each side. The
// 9.0 in spare is a marker that any write to the second output would destroy.
TEST(FilterKernel, MonoProcessesOneChannelAndTouchesNoOther) {
    FilterProbe filter(44100.0f, 512, 1);
    std::vector<float> in(256, 0.25f);
    std::vector<float> out(256, 0.0f);
    std::vector<float> spare(256, 9.0f);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out.data(), spare.data()};
    filter.processFloat(ins, outs, 256);
    EXPECT_NE(out[255], 0.0f);
    for (float v : spare) ASSERT_EQ(v, 9.0f);
    // The second input is not silent, so this memory would be non-zero had the channel been
    // processed.
    EXPECT_EQ(filter.preFilterState[1], 0.0);
}

struct ClipRow {
    const char* name;
    float activeValue;
    float sample;
    int32_t clip;
};

// Readable, stable test names in listings.
void PrintTo(const ClipRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterClips : public ::testing::TestWithParam<ClipRow> {};

// The limit is inclusive: 1.0 is flagged, and 0.99999994, the largest float below 1, is not. On
// the wet path a lone 1.5 comes out near 1.5 * 0.89 = 1.34 and is flagged.
TEST_P(FilterClips, FlaggedAtFullScale) {
    const ClipRow& row = GetParam();
    for (bool useDouble : {false, true}) {
        FilterProbe filter(44100.0f, 512);
        filter.setParameter(3, row.activeValue, false, true);
        Signal in(2, std::vector<double>(64, 0.0));
        // The sample is on channel 1 while the test asks for getClip(0), so the index is not a
        // channel number and one flag covers both channels.
        in[1][5] = row.sample;  // one sample on one channel
        if (useDouble) {
            processStream<double>(filter, in, {64});
        } else {
            processStream<float>(filter, in, {64});
        }
        // The flag has to outlast the 58 silent samples that follow sample 5 and stay set until
        // resetClips.
        EXPECT_EQ(filter.getClip(0), row.clip) << (useDouble ? "double" : "float");
        filter.resetClips();
        EXPECT_EQ(filter.getClip(0), 0);
    }
}

// On the dry path the input is checked; on the wet path the filtered value,
// so a lone full-scale sample (peak about 0.89 after the filter) passes.
INSTANTIATE_TEST_SUITE_P(Samples, FilterClips,
                         ::testing::Values(ClipRow{"DryPlusOne", 0.0f, 1.0f, 1},
                                           ClipRow{"DryMinusOne", 0.0f, -1.0f, 1},
                                           ClipRow{"DryJustBelow", 0.0f, 0.99999994f, 0},
                                           ClipRow{"DryJustAboveMinus", 0.0f, -0.99999994f, 0},
                                           ClipRow{"WetLoneFullScale", 1.0f, 1.0f, 0},
                                           ClipRow{"WetOverload", 1.0f, 1.5f, 1},
                                           ClipRow{"WetNegativeOverload", 1.0f, -1.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The height that passes as a lone sample clips when held: DC adds up over the taps to a gain of
// about 1, while a single sample peaks at 0.89.
TEST(FilterClips, SettledFullScaleDcClipsOnTheWetPath) {
    FilterProbe filter(44100.0f, 512);
    const Signal out =
        processStream<double>(filter, Signal(2, std::vector<double>(2000, 1.0)), {512});
    // DC passes at about unity, so the wet value reaches full scale.
    EXPECT_NEAR(out[0].back(), 1.0, 0.01);
    EXPECT_EQ(filter.getClip(0), 1);
}

struct BadSampleRow {
    const char* name;
    double value;
};

// Readable, stable test names in listings.
void PrintTo(const BadSampleRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterRecovery : public ::testing::TestWithParam<BadSampleRow> {};

// A non-finite sample spoils only its own channel, and only until the block
// ends: the channel then restarts as after a reset.
TEST_P(FilterRecovery, ChannelRestartsAfterTheBlockWithTheBadSample) {
    const size_t block = 256;
    const Signal in = musicLikeSignal(2, block * 8, 21);
    Signal spoiled = in;
    // Sample 612 lies inside the third block, which ends at 768, so good samples come before and
    // after it within the same block.
    spoiled[0][block * 2 + 100] = GetParam().value;

    FilterProbe clean(44100.0f, 512);
    clean.setAll(0.2f, 0.5f, 0.0f, 1.0f);
    const Signal cleanOut = processStream<double>(clean, in, {static_cast<int32_t>(block)});
    FilterProbe filter(44100.0f, 512);
    filter.setAll(0.2f, 0.5f, 0.0f, 1.0f);
    const Signal out = processStream<double>(filter, spoiled, {static_cast<int32_t>(block)});

    // Before the bad sample: untouched; the other channel: untouched throughout.
    for (size_t i = 0; i < block * 2 + 100; ++i)
        ASSERT_TRUE(sameBits(out[0][i], cleanOut[0][i])) << i;
    // One inputBufferPosition serves both channels, so the restart of channel 0 must leave it
    // usable for the history of channel 1.
    for (size_t i = 0; i < in[1].size(); ++i) ASSERT_TRUE(sameBits(out[1][i], cleanOut[1][i])) << i;
    // From the next block on, channel 0 is what a freshly reset filter gives.
    FilterProbe fresh(44100.0f, 512);
    fresh.setAll(0.2f, 0.5f, 0.0f, 1.0f);
    Signal rest(2);
    // The fresh filter starts at sample 768, the first one after the spoiled block, and so never
    // receives the bad value.
    for (size_t c = 0; c < 2; ++c) rest[c].assign(in[c].begin() + block * 3, in[c].end());
    const Signal freshOut = processStream<double>(fresh, rest, {static_cast<int32_t>(block)});
    for (size_t i = 0; i < rest[0].size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[0][block * 3 + i])) << i;
        // Channel 0 alone is compared: channel 1 kept its history in the spoiled run, but starts
        // from zero in the fresh filter. Channel 0 from sample 612 to 767 is not checked at all.
        ASSERT_TRUE(sameBits(out[0][block * 3 + i], freshOut[0][i])) << i;
    }
}

TEST_P(FilterRecovery, DryPathPassesTheSampleOnceAndForgetsIt) {
    FilterProbe filter(44100.0f, 512);
    filter.setParameter(3, 0.0f, false, true);
    Signal in = musicLikeSignal(1, 200, 1);
    in.resize(2, std::vector<double>(200, 0.0));
    in[0][10] = GetParam().value;
    const Signal out = processStream<double>(filter, in, {50});
    for (size_t i = 0; i < 200; ++i) {
        // The sample enters at 10 and leaves 16 later, at 26. A non-finite value anywhere else
        // would mean that it had reached a memory that feeds later output.
        if (i == 26) {
            // Compares bits because NaN is unequal to itself, so EXPECT_EQ would fail for the NaN
            // row.
            EXPECT_TRUE(sameBits(out[0][i], GetParam().value));
        } else {
            ASSERT_TRUE(std::isfinite(out[0][i])) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, FilterRecovery,
    ::testing::Values(BadSampleRow{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      BadSampleRow{"PlusInfinity", std::numeric_limits<double>::infinity()},
                      BadSampleRow{"MinusInfinity", -std::numeric_limits<double>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterKernel, OverlongBlockIsRefused) {
    FilterProbe filter(44100.0f, 512, 1);
    std::vector<double> in(600, 0.5);
    std::vector<double> out(600, 3.0);
    double* ins[1] = {in.data()};
    double* outs[1] = {out.data()};
    // 513 is one more than the announced maximum. The arrays hold 600 samples, so a kernel that
    // did accept the block would fail the checks below rather than run past their end.
    filter.processDouble(ins, outs, 513);
    filter.processDouble(ins, outs, -1);
    // A refused block leaves the output as it was, not silenced; 3.0 is the marker.
    for (double v : out) ASSERT_EQ(v, 3.0);
    EXPECT_EQ(filter.dryDelayPosition, 0);
}

}  // namespace
