// SPDX-License-Identifier: ISC
// The filter's set-up: oversampling, buffers, the interpolation filter, the
// input low-pass, the gain and frequency tables, the all-pass corner, the wet
// share, resets and ignored notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "FilterTables.h"
#include "FilterTestSupport.h"

namespace {

// Pairs a host rate with the factor expected for it. The product is the rate the all-pass runs at,
// for example 44100 * 4 = 176400 and 96000 * 2 = 192000.
struct RateRow {
    float rate;
    int32_t oversampling;
};

// Readable, stable test names in listings.
void PrintTo(const RateRow& r, std::ostream* os) {
    *os << r.rate;
}

class FilterOversampling : public ::testing::TestWithParam<RateRow> {};

TEST_P(FilterOversampling, FactorForRate) {
    FilterProbe filter(GetParam().rate);
    EXPECT_EQ(filter.oversampling, GetParam().oversampling);
}

// The rows sit on both sides of the two limits: 49999 still gives 4 and 50000 already 2; 99999
// gives 2 and 100000 gives 1.
INSTANTIATE_TEST_SUITE_P(Rates, FilterOversampling,
                         ::testing::Values(RateRow{22050, 4}, RateRow{44100, 4}, RateRow{48000, 4},
                                           RateRow{49999, 4}, RateRow{50000, 2}, RateRow{96000, 2},
                                           RateRow{99999, 2}, RateRow{100000, 1},
                                           RateRow{192000, 1}));

struct DesignRow {
    float rate;
    int32_t prototypeTaps;
    double cutoff;  // radians per oversampled sample
};

// Readable, stable test names in listings.
void PrintTo(const DesignRow& r, std::ostream* os) {
    *os << r.rate;
}

class FilterInterpolator : public ::testing::TestWithParam<DesignRow> {};

// Checks the interpolator through its stored form, in which one long symmetric prototype is spread
// over L phases of 33 taps each, L being the oversampling factor.
TEST_P(FilterInterpolator, PrototypeLengthCutoffAndPhaseGains) {
    const DesignRow& row = GetParam();
    FilterProbe filter(row.rate);
    const int32_t factor = filter.oversampling;
    int32_t nonZero = 0;
    for (int32_t phase = 0; phase < factor; ++phase) {
        double sum = 0.0;
        for (int32_t tap = 0; tap < 33; ++tap) {
            // Exact zero marks a slot that holds no prototype tap, so the count gives the
            // prototype's length.
            if (filter.polyphaseTaps[phase][tap] != 0.0) ++nonZero;
            sum += filter.polyphaseTaps[phase][tap];
        }
        // Each phase passes DC with a gain of about 1.
        EXPECT_NEAR(sum, 1.0, 0.01) << "phase " << phase;
        // The first tap of the later phases lies before the prototype's start.
        if (phase > 0) {
            EXPECT_EQ(filter.polyphaseTaps[phase][0], 0.0);
        }
    }
    // For L = 4 there are 4 * 33 = 132 slots; the first one of phases 1 to 3 is empty, which
    // leaves 129. For L = 2 it is 66 - 1 = 65.
    EXPECT_EQ(nonZero, row.prototypeTaps);
    // The centre tap is L * wc / pi (sinc and window both 1 there).
    const double centre = filter.polyphaseTaps[0][16];
    // Solves the centre tap for the cut-off: at L = 4 a tap of about 0.978 gives 0.978 * pi / 4 =
    // 0.768.
    EXPECT_NEAR(centre * TEST_PI / factor, row.cutoff, 0.005);
    // The prototype is symmetric about its centre tap 16 * L.
    for (int32_t m = 0; m <= 32 * factor; ++m) {
        const int32_t mirror = 32 * factor - m;
        // Slot (phase, tap) holds prototype tap m = tap * L - phase, and these indices undo that.
        // For L = 4, m = 1 is phase 3, tap 1, and its mirror 127 is phase 1, tap 32. The outer
        // modulo turns phase L into 0 when m is a multiple of L.
        const double a =
            filter.polyphaseTaps[(factor - m % factor) % factor][(m + factor - 1) / factor];
        const double b =
            filter
                .polyphaseTaps[(factor - mirror % factor) % factor][(mirror + factor - 1) / factor];
        EXPECT_NEAR(a, b, 1e-12) << "prototype tap " << m;
    }
}

// At 44.1 kHz the image of 20 kHz limits the cut-off, at 96 kHz half the
// host rate does; 200 kHz runs without oversampling.
INSTANTIATE_TEST_SUITE_P(Rates, FilterInterpolator,
                         ::testing::Values(DesignRow{44100, 129, 0.768},
                                           DesignRow{96000, 65, 1.394}));

// This coefficient and the centre tap together set the impulse height of 0.89 in the kernel tests,
// so a change here shows up there too.
TEST(FilterSetup, InputLowPassCoefficient) {
    FilterProbe filter(44100.0f);
    EXPECT_NEAR(filter.preFilterCoefficient, 0.91, 0.005);
}

struct BufferRow {
    int32_t block;
    int32_t length;
};

// Readable, stable test names in listings.
void PrintTo(const BufferRow& r, std::ostream* os) {
    *os << r.block;
}

class FilterBuffers : public ::testing::TestWithParam<BufferRow> {};

// The length is max(block, 2048) + 32, the 32 being the history in front of the new samples. A
// block of 2048 gives 2080 and one of 2049 gives 2081.
TEST_P(FilterBuffers, LengthIsBlockOfAtLeast2048PlusHistory) {
    FilterProbe filter(44100.0f, GetParam().block);
    EXPECT_EQ(filter.inputBufferLength, GetParam().length);
    for (const auto& buffer : filter.inputBuffers) {
        ASSERT_NE(buffer, nullptr);
        // The reset after the set-up cleared every buffer.
        for (int32_t i = 0; i < filter.inputBufferLength; ++i) ASSERT_EQ(buffer[i], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, FilterBuffers,
                         ::testing::Values(BufferRow{1, 2080}, BufferRow{512, 2080},
                                           BufferRow{2048, 2080}, BufferRow{2049, 2081},
                                           BufferRow{4096, 4128}));

// Four samples are well within the announced 512, so the untouched marker 7 shows that the block
// was refused because the buffers are gone, not because of its length.
TEST(FilterSetup, DeinitReleasesBuffersAndBlocksAreThenRefused) {
    FilterProbe filter(44100.0f, 512, 1);
    filter.updateEffect(UPDATE_DEINIT, 0);
    EXPECT_EQ(filter.inputBufferLength, 0);
    for (const auto& buffer : filter.inputBuffers) EXPECT_EQ(buffer, nullptr);
    filter.updateEffect(UPDATE_RESET_PROCESSING, 0);  // clears nothing, must not crash
    float in[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float out[4] = {7, 7, 7, 7};
    float* ins[1] = {in};
    float* outs[1] = {out};
    filter.processFloat(ins, outs, 4);
    for (float v : out) EXPECT_EQ(v, 7.0f);
}

// The exact symmetry is what makes the middle setting flat: parameter 0.5 falls halfway between
// entries 5 and 6, and the mean of two exact opposites is exactly 0.
TEST(FilterGainTable, EntriesAreSymmetricWithExactNegatives) {
    const double* table = FilterTables::gainTable();
    EXPECT_EQ(table[0], -1.0);
    EXPECT_EQ(table[11], 1.0);
    // Pairs 1 with 10 up to 5 with 6; the outer pair, 0 and 11, is fixed by the two checks above.
    for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(table[k], -table[11 - k]) << k;
    // These are the boosts in dB that 1 + |g| gives on the lifted side. The ends are 1 in size, a
    // gain of 2 or 6.02 dB, while an entry of 10^0.3 - 1 = 0.9953 gives 6.0 dB.
    const double lifts[12] = {6.02, 6.0, 4.5, 3.0, 2.0, 1.0, 1.0, 2.0, 3.0, 4.5, 6.0, 6.02};
    for (int32_t k = 0; k < 12; ++k) {
        EXPECT_NEAR(20.0 * std::log10(1.0 + std::fabs(table[k])), lifts[k], 0.005) << k;
        if (k > 0) {
            // A strictly rising table means that turning the parameter up never lowers the gain.
            EXPECT_LT(table[k - 1], table[k]) << k;
        }
    }
}

// low and high are inclusive bounds; where they are equal, the row demands that exact value.
struct GainRow {
    float parameter;
    double low;
    double high;
};

// Readable, stable test names in listings.
void PrintTo(const GainRow& r, std::ostream* os) {
    *os << r.parameter;
}

class FilterGain : public ::testing::TestWithParam<GainRow> {};

TEST_P(FilterGain, LookedUpAndApplied) {
    FilterProbe filter;
    filter.setParameter(0, GetParam().parameter, false, true);
    EXPECT_GE(filter.gain, GetParam().low);
    EXPECT_LE(filter.gain, GetParam().high);
    // Equal values show that the change is complete once setParameter returns, with no remaining
    // distance to a target.
    EXPECT_EQ(filter.gainTarget, filter.gain);
}

// The table position is the parameter times 11. 0.95 gives 10.45, so the gain is 0.9953 + 0.45 *
// 0.0047, or about 0.9974.
INSTANTIATE_TEST_SUITE_P(Values, FilterGain,
                         ::testing::Values(GainRow{0.5f, 0.0, 0.0},  // exactly flat in the middle
                                           GainRow{0.0f, -1.0, -1.0}, GainRow{1.0f, 1.0, 1.0},
                                           // 0.95 lies between entries 10 (10^0.3 - 1) and 11 (1).
                                           GainRow{0.95f, 0.9953, 0.99999},
                                           GainRow{0.05f, -0.99999, -0.9953}));

TEST(FilterTables, LookupInterpolatesAndHoldsTheEnds) {
    const double* table = FilterTables::frequencyTable();
    EXPECT_EQ(FilterTables::lookUp(table, 0.0f), 26.0);
    EXPECT_EQ(FilterTables::lookUp(table, 0.5f), 230.0);
    EXPECT_EQ(FilterTables::lookUp(table, 1.0f), 2200.0);
    // 0.25 * 11 = 2.75, so the result lies between entries 2 and 3: 36 + 0.75 * 16 = 48.
    EXPECT_EQ(FilterTables::lookUp(table, 0.25f), 48.0);  // 3/4 of the way from 36 to 52
    EXPECT_EQ(FilterTables::lookUp(table, 2.0f), 2200.0);
    EXPECT_EQ(FilterTables::lookUp(table, -3.0f), 26.0);
    // NaN fails every ordered comparison, so a plain range check can let it through, and
    // converting it to an index would be undefined behaviour. The lookup has to settle on the
    // first entry instead.
    EXPECT_EQ(FilterTables::lookUp(table, std::nanf("")), 26.0);
    EXPECT_EQ(FilterTables::lookUp(table, INFINITY), 2200.0);
}

struct CornerRow {
    float frequencyParameter;
    float x10;
    double tableValue;
    double corner;
};

// Readable, stable test names in listings.
void PrintTo(const CornerRow& r, std::ostream* os) {
    *os << r.frequencyParameter << " x10 " << r.x10;
}

class FilterCorner : public ::testing::TestWithParam<CornerRow> {};

// The corner is the table value times about 1.539, for example 230 * 1.539 = 354, and ten times
// that with the switch on. The stored frequency remains the bare table value in both cases.
TEST_P(FilterCorner, AllPassCornerAtTheOversampledRate) {
    const CornerRow& row = GetParam();
    FilterProbe filter;
    filter.setParameter(1, row.frequencyParameter, false, true);
    filter.setParameter(2, row.x10, false, true);
    EXPECT_EQ(filter.frequency, row.tableValue);
    EXPECT_NEAR(filter.allPassCorner(), row.corner, row.corner * 0.005);
    // A first-order all-pass: b1 is 1 and b0 equals a1.
    EXPECT_EQ(filter.coefficients[1], 1.0);
    // With b1 = 1 and b0 = a1, numerator and denominator have the same magnitude at every
    // frequency, so the section changes phase alone. A small mismatch would already add a level
    // error, hence the exact comparison.
    EXPECT_EQ(filter.coefficients[0], filter.coefficients[2]);
}

INSTANTIATE_TEST_SUITE_P(Values, FilterCorner,
                         ::testing::Values(CornerRow{0.0f, 0.0f, 26.0, 40.0},
                                           CornerRow{0.5f, 0.0f, 230.0, 354.0},
                                           CornerRow{1.0f, 0.0f, 2200.0, 3386.0},
                                           CornerRow{0.0f, 1.0f, 26.0, 400.0},
                                           CornerRow{0.5f, 1.0f, 230.0, 3540.0},
                                           CornerRow{1.0f, 1.0f, 2200.0, 33860.0}));

// The switch acts on the corner and leaves the stored frequency alone, so parameter 1 need not be
// sent again.
TEST(FilterSetup, TenfoldAloneRecomputesFromTheStoredFrequency) {
    FilterProbe filter;
    filter.setParameter(1, 0.3f, false, true);
    const double frequency = filter.frequency;
    const double corner = filter.allPassCorner();
    filter.setParameter(2, 1.0f, false, true);
    EXPECT_EQ(filter.frequency, frequency);
    // The tolerance is 0.5 percent of the tenfold corner, the same as in the corner table test.
    EXPECT_NEAR(filter.allPassCorner(), corner * 10.0, corner * 0.05);
    filter.setParameter(2, 0.0f, false, true);
    // Switching back returns to the first corner, so the factor is applied afresh each time and
    // does not pile up.
    EXPECT_NEAR(filter.allPassCorner(), corner, corner * 1e-9);
}

struct MixRow {
    float activeValue;
    bool bypass;
    double mix;
};

// Readable, stable test names in listings.
void PrintTo(const MixRow& r, std::ostream* os) {
    *os << r.activeValue << " bypass " << r.bypass;
}

class FilterMix : public ::testing::TestWithParam<MixRow> {};

// The wet share is 1 when the filter is active and not bypassed, and 0 in the other three
// combinations.
TEST_P(FilterMix, WetShareFromActiveAndBypass) {
    FilterProbe filter;
    filter.setParameter(3, GetParam().activeValue, false, true);
    filter.setBypass(GetParam().bypass);
    EXPECT_EQ(filter.mix, GetParam().mix);
    EXPECT_EQ(filter.mixTarget, GetParam().mix);
    // Bypass does not touch active: with parameter 1.0 and bypass on, the share is 0 while active
    // stays true.
    EXPECT_EQ(filter.active, GetParam().activeValue >= 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Combinations, FilterMix,
                         ::testing::Values(MixRow{1.0f, false, 1.0}, MixRow{1.0f, true, 0.0},
                                           MixRow{0.0f, false, 0.0}, MixRow{0.0f, true, 0.0}));

// The values the kernel reads, taken together for comparison.
std::vector<double> kernelValues(FilterProbe& filter) {
    // Flags are turned into numbers so that one vector comparison covers the lot. A value missing
    // from this list can change without the test below noticing.
    return {filter.mix,
            filter.mixTarget,
            filter.gain,
            filter.gainTarget,
            filter.frequency,
            filter.coefficients[0],
            filter.coefficients[1],
            filter.coefficients[2],
            filter.active ? 1.0 : 0.0,
            static_cast<double>(filter.clipped.load())};
}

TEST(FilterSetup, UnknownIndicesAndUnusedCodesChangeNothing) {
    FilterProbe filter;
    // The settings differ from the defaults, so a notification that wrongly restored defaults
    // would show up.
    filter.setAll(0.2f, 0.7f, 1.0f, 1.0f);
    const std::vector<double> before = kernelValues(filter);
    // Parameters run from 0 to 3, so 4 and -1 are the nearest indices outside the range.
    filter.updateEffect(UPDATE_PARAMETER, 4);
    filter.updateEffect(UPDATE_PARAMETER, -1);
    for (int32_t code : {UPDATE_TOUCH, UPDATE_RELEASE, UPDATE_CHANNELS, UPDATE_RESET_METERS, 42}) {
        filter.updateEffect(code, 0);
        filter.updateEffect(code, 1);
    }
    EXPECT_EQ(kernelValues(filter), before);
}

TEST(FilterSetup, ParameterChangesReachTheKernelAsOneSet) {
    FilterProbe filter;
    filter.setAll(0.8f, 0.3f, 1.0f, 1.0f);
    // Here the test takes the reader's part. The reference is used up to the next acquire and not
    // after it, since that call may hand over another set.
    const FilterSettings& taken = filter.settings.acquire();
    EXPECT_EQ(taken.gain, filter.gain);
    EXPECT_EQ(taken.b0, filter.coefficients[0]);
    EXPECT_EQ(taken.b1, filter.coefficients[1]);
    EXPECT_EQ(taken.a1, filter.coefficients[2]);
    EXPECT_EQ(taken.mix, filter.mix);
    EXPECT_EQ(taken.mixTarget, filter.mixTarget);
    EXPECT_EQ(taken.frequency, filter.frequency);
    EXPECT_TRUE(taken.active);
    filter.setBypass(true);
    EXPECT_EQ(filter.settings.acquire().mix, 0.0);
}

// Update writes a new set and publishes it if the builder returns true; acquire gives the reader
// the newest published one. Both run on one thread here, which makes the order of writes and reads
// exact.
TEST(FilterSettingsExchange, ReaderKeepsItsSetUntilANewerOneIsPublished) {
    FilterSettingsExchange exchange;
    // Before the first publication the reader already gets a usable default set.
    EXPECT_EQ(exchange.acquire().gain, 0.0);
    for (int round = 1; round <= 5; ++round) {
        // Several publications between two reads: the reader gets the newest.
        for (int k = 0; k < round; ++k) {
            exchange.update([&](FilterSettings& next) {
                next.gain = round * 10 + k;
                return true;
            });
        }
        // Round 3 publishes 30, 31 and 32 and must read 32, which is 3 * 10 + 3 - 1.
        EXPECT_EQ(exchange.acquire().gain, round * 10 + round - 1);
        // A set being written stays invisible, and so does one its builder
        // decides not to publish.
        exchange.update([&](FilterSettings& next) {
            next.gain = -1.0;
            // The read happens inside the builder, with the write still under way. It must return
            // the last published set and must not wait for the writer, which on this one thread
            // would never finish.
            EXPECT_EQ(exchange.acquire().gain, round * 10 + round - 1);
            return false;
        });
        EXPECT_EQ(exchange.acquire().gain, round * 10 + round - 1);
        // The writer's own view must also forget the dropped -1.0, or the next update would start
        // from it.
        EXPECT_EQ(exchange.current().gain, round * 10 + round - 1);
    }
}

TEST(FilterSetup, ResetClearsEveryMemory) {
    FilterProbe filter(44100.0f, 512);
    // 700 samples leave the window at position 700. Three full blocks of 512 would have brought it
    // back to 0, and the check below that it has moved would fail.
    processStream<double>(filter, musicLikeSignal(2, 700, 5), {512});
    EXPECT_NE(filter.preFilterState[0], 0.0);
    EXPECT_NE(filter.inputBufferPosition, 0);
    filter.resetProcessing();
    EXPECT_EQ(filter.inputBufferPosition, 0);
    EXPECT_EQ(filter.dryDelayPosition, 0);
    // Goes through eight channels although the signal has two, because a reset must not depend on
    // how many were in use.
    for (int32_t c = 0; c < 8; ++c) {
        EXPECT_EQ(filter.preFilterState[c], 0.0);
        EXPECT_EQ(filter.sectionState[c][0], 0.0);
        EXPECT_EQ(filter.sectionState[c][1], 0.0);
        for (double v : filter.dryDelay[c]) EXPECT_EQ(v, 0.0);
        for (int32_t i = 0; i < filter.inputBufferLength; ++i)
            ASSERT_EQ(filter.inputBuffers[c][i], 0.0);
    }
}

// A new rate or block size rebuilds buffers, oversampling and coefficients, while the parameters
// stay as they were set and need not be sent again.
TEST(FilterSetup, RateChangeRebuildsAndKeepsParameters) {
    FilterProbe filter(44100.0f);
    filter.setAll(0.9f, 0.4f, 1.0f, 1.0f);
    const double gain = filter.gain;
    filter.setSampleRateBlockSize(96000.0f, 4096);
    EXPECT_EQ(filter.oversampling, 2);
    EXPECT_EQ(filter.inputBufferLength, 4128);
    EXPECT_EQ(filter.gain, gain);
    // The corner stays where it was, now designed at 192 kHz.
    FilterProbe reference(96000.0f, 4096);
    reference.setAll(0.9f, 0.4f, 1.0f, 1.0f);
    // The reference was built at the new rate from the start. An exact match shows that the
    // coefficient was worked out again for 192 kHz and not kept from 44100 * 4 = 176400 Hz.
    EXPECT_EQ(filter.coefficients[0], reference.coefficients[0]);
}

}  // namespace
