// SPDX-License-Identifier: ISC
// Digital sections designed from presets: identity, the corner limit, the
// gains at the band edges and agreement with the analog prototypes.
#include "DspTestSupport.h"
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>

using namespace QNHelpers;
using dsptest::magnitude;
using dsptest::response;

namespace {

// Designs sets of five coefficients with preset2biquad and checks them either value by value or
// through their frequency response. The response is computed by the test support helpers and held
// against gains listed per preset or against biquadCurve, which supplies the analog value for the
// same preset, corner, q and gain. The parameterized suites take their cases as rows, so a new
// case needs only a new row. RATE serves the response tests, while the identity, all-pass and
// corner-limit tests bring their own rates.
constexpr double RATE = 48000.0;

struct IdentityCase {
    int32_t preset;
    double rate, frequency, q, gain;
};

class PresetIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(PresetIdentity, WritesIdentityWhateverTheArguments) {
    const IdentityCase& c = GetParam();
    // The start value 7 is neither 1 nor 0, so a position that preset2biquad leaves unwritten
    // fails the checks below.
    double set[5] = {7, 7, 7, 7, 7};
    preset2biquad(set, c.rate, c.preset, c.frequency, c.q, c.gain);
    EXPECT_EQ(set[0], 1.0);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(set[i], 0.0) << "position " << i;
    }
}

// Preset 0 and numbers outside 1 to 11 must give the identity section. The row with rate 0, a
// negative frequency and a NaN gain shows that the other arguments do not leak into the result.
INSTANTIATE_TEST_SUITE_P(NoneAndOutOfRange, PresetIdentity,
                         ::testing::Values(IdentityCase{0, 44100.0, 1000.0, 0.7, 4.0},
                                           IdentityCase{0, 0.0, -5.0, 0.0, std::nan("")},
                                           IdentityCase{12, 44100.0, 1000.0, 0.7, 4.0},
                                           IdentityCase{-1, 96000.0, 20.0, 2.0, 0.5},
                                           IdentityCase{INT32_MAX, 44100.0, 1000.0, 0.7, 4.0},
                                           IdentityCase{INT32_MIN, 44100.0, 1000.0, 0.7, 4.0}));

TEST(PresetAllPass1, UnityGainHasSymmetricCoefficients) {
    const double rate = 44100.0;
    const double frequency = 1234.5;
    double set[5];
    preset2biquad(set, rate, PRESET_ALLPASS1, frequency, 0.7, 1.0);

    // With c = (t - 1) / (t + 1) the first-order all-pass is (c + z^-1) / (1 + c z^-1), so c
    // appears in both numerator and denominator. Here w is about 0.176, t about 0.088 and c about
    // -0.838. The comparison is exact, so regrouping these operations may change the last bit and
    // fail the test.
    const double w = (frequency * 6.283185307179586) / rate;
    const double t = std::tan(0.5 * w);
    const double expected = (t - 1.0) / (t + 1.0);
    EXPECT_EQ(set[0], expected);
    EXPECT_EQ(set[2], expected);
    EXPECT_EQ(set[1], 1.0);
    EXPECT_EQ(set[3], 0.0);
    EXPECT_EQ(set[4], 0.0);
}

class PresetCornerLimit : public ::testing::TestWithParam<int32_t> {};

TEST_P(PresetCornerLimit, CornerAboveLimitIsHeldAtLimit) {
    const int32_t preset = GetParam();
    const double rate = 44100.0;
    // The highest corner is 95 percent of half the rate, 20947.5 Hz at 44100.
    const double limit = (rate * 0.95) * 0.5;
    double atLimit[5], above[5], farAbove[5];
    preset2biquad(atLimit, rate, preset, limit, 0.8, 2.0);
    preset2biquad(above, rate, preset, limit + 1.0, 0.8, 2.0);
    preset2biquad(farAbove, rate, preset, 1e9, 0.8, 2.0);
    // A corner held at the limit goes through the same arithmetic as the limit itself, so the sets
    // must match bit for bit and no tolerance is used.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(above[i], atLimit[i]) << "position " << i;
        EXPECT_EQ(farAbove[i], atLimit[i]) << "position " << i;
        // Two equal infinities would pass the comparisons above, so finiteness is checked
        // separately.
        EXPECT_TRUE(std::isfinite(atLimit[i])) << "position " << i;
    }
    // Just below the limit the corner is taken as given: the set differs.
    double below[5];
    preset2biquad(below, rate, preset, limit - 100.0, 0.8, 2.0);
    bool differs = false;
    for (int i = 0; i < 5; ++i) {
        differs = differs || below[i] != atLimit[i];
    }
    EXPECT_TRUE(differs);
}

// Range leaves out its end value, so this runs presets 1 to 11. A preset added after these needs a
// larger end here, and the row with preset 12 in the identity cases has to move.
INSTANTIATE_TEST_SUITE_P(AllPresets, PresetCornerLimit, ::testing::Range(1, 12));

// Magnitudes at 0 Hz, at the corner and at half the sample rate, with the
// corner far below half the rate. G = 4, q = 0.7 unless noted.
struct EdgeGainCase {
    int32_t preset;
    double q, gain;
    double atZero, atCorner, atNyquist;
};

class PresetEdgeGains : public ::testing::TestWithParam<EdgeGainCase> {};

TEST_P(PresetEdgeGains, MatchesTheBandEdges) {
    const EdgeGainCase& c = GetParam();
    const double corner = 500.0;
    double set[5];
    preset2biquad(set, RATE, c.preset, corner, c.q, c.gain);
    // The tolerance scales with the gain: 0.04 for a gain of 4, but 0.001 for a gain of 0.1, where
    // a fixed 0.04 would hide a large relative error at the corner.
    EXPECT_NEAR(magnitude(set, 0.0, RATE), c.atZero, 0.01 * c.gain);
    EXPECT_NEAR(magnitude(set, corner, RATE), c.atCorner, 0.01 * c.gain);
    EXPECT_NEAR(magnitude(set, RATE / 2, RATE), c.atNyquist, 0.01 * c.gain);
}

const double SQRT_HALF = std::sqrt(0.5);

// At the corner the first-order passes give G sqrt(0.5), about 2.83, and the second-order ones G
// q, which is 2.8. Shelves give sqrt(G) = 2 there, halfway in decibels, and all-passes keep G
// throughout. The peak reaches G only at its corner and returns to 1 at both band edges.
INSTANTIATE_TEST_SUITE_P(
    AllPresets, PresetEdgeGains,
    ::testing::Values(EdgeGainCase{PRESET_LOWPASS1, 0.7, 4.0, 4.0, 4.0 * SQRT_HALF, 0.0},
                      EdgeGainCase{PRESET_HIGHPASS1, 0.7, 4.0, 0.0, 4.0 * SQRT_HALF, 4.0},
                      EdgeGainCase{PRESET_LOWSHELF1, 0.7, 4.0, 4.0, 2.0, 1.0},
                      EdgeGainCase{PRESET_HIGHSHELF1, 0.7, 4.0, 1.0, 2.0, 4.0},
                      EdgeGainCase{PRESET_ALLPASS1, 0.7, 4.0, 4.0, 4.0, 4.0},
                      EdgeGainCase{PRESET_LOWPASS2, 0.7, 4.0, 4.0, 4.0 * 0.7, 0.0},
                      EdgeGainCase{PRESET_HIGHPASS2, 0.7, 4.0, 0.0, 4.0 * 0.7, 4.0},
                      EdgeGainCase{PRESET_LOWSHELF2, 0.7, 4.0, 4.0, 2.0, 1.0},
                      EdgeGainCase{PRESET_HIGHSHELF2, 0.7, 4.0, 1.0, 2.0, 4.0},
                      EdgeGainCase{PRESET_ALLPASS2, 0.7, 4.0, 4.0, 4.0, 4.0},
                      EdgeGainCase{PRESET_PEAK, 1.0, 4.0, 1.0, 4.0, 1.0},
                      EdgeGainCase{PRESET_PEAK, 1.0, 0.25, 1.0, 0.25, 1.0},
                      EdgeGainCase{PRESET_PEAK, 3.0, 0.1, 1.0, 0.1, 1.0}));

// Well below the corner (and far below half the sample rate) the bilinear
// transform hardly warps, so the digital response must equal the analog
// prototype's as a complex number: this catches swapped coefficients and
// wrong signs that a single magnitude would not show.
struct PrototypeCase {
    int32_t preset;
    double q, gain;
};

class PresetAgainstPrototype : public ::testing::TestWithParam<PrototypeCase> {};

TEST_P(PresetAgainstPrototype, FollowsAnalogResponseBelowTheCorner) {
    const PrototypeCase& c = GetParam();
    const double corner = 400.0;
    double set[5];
    preset2biquad(set, RATE, c.preset, corner, c.q, c.gain);
    // With the corner at 400 Hz these ratios give 8, 40, 100 and 200 Hz, all far below the 24000
    // Hz where warping becomes strong.
    for (double ratio : {0.02, 0.1, 0.25, 0.5}) {
        const double f = corner * ratio;
        double analog[2];
        // biquadCurve writes the real part first and the imaginary part second.
        biquadCurve(analog, f, c.preset, corner, c.q, c.gain);
        const std::complex<double> expected(analog[0], analog[1]);
        const std::complex<double> actual = response(set, f, RATE);
        // The relative part alone would be very strict where a high-pass is nearly silent. At 8 Hz
        // the second-order high-pass with gain 2 is about 2 * 0.02^2 = 0.0008, which allows only
        // 1.6e-6, so 1e-6 is added.
        EXPECT_LT(std::abs(actual - expected), 2e-3 * std::abs(expected) + 1e-6)
            << "at " << f << " Hz: digital " << actual << ", analog " << expected;
    }
}

// Shelves and peak run with gains both above and below 1, so boost and cut are each compared with
// the prototype.
INSTANTIATE_TEST_SUITE_P(
    AllPresets, PresetAgainstPrototype,
    ::testing::Values(
        PrototypeCase{PRESET_LOWPASS1, 0.7, 2.0}, PrototypeCase{PRESET_HIGHPASS1, 0.7, 2.0},
        PrototypeCase{PRESET_LOWSHELF1, 0.7, 3.0}, PrototypeCase{PRESET_LOWSHELF1, 0.7, 0.2},
        PrototypeCase{PRESET_HIGHSHELF1, 0.7, 3.0}, PrototypeCase{PRESET_HIGHSHELF1, 0.7, 0.2},
        PrototypeCase{PRESET_ALLPASS1, 0.7, 1.5}, PrototypeCase{PRESET_LOWPASS2, 0.7, 2.0},
        PrototypeCase{PRESET_LOWPASS2, 4.0, 0.5}, PrototypeCase{PRESET_HIGHPASS2, 0.7, 2.0},
        PrototypeCase{PRESET_LOWSHELF2, 0.7, 3.0}, PrototypeCase{PRESET_LOWSHELF2, 0.7, 0.2},
        PrototypeCase{PRESET_HIGHSHELF2, 0.7, 3.0}, PrototypeCase{PRESET_HIGHSHELF2, 0.7, 0.2},
        PrototypeCase{PRESET_ALLPASS2, 2.0, 1.5}, PrototypeCase{PRESET_PEAK, 1.0, 4.0},
        PrototypeCase{PRESET_PEAK, 0.5, 0.25}));

// The matched designs reproduce the analog prototype's gain at half the
// sample rate even with the corner close to it.
class PresetMatchedAtNyquist : public ::testing::TestWithParam<PrototypeCase> {};

TEST_P(PresetMatchedAtNyquist, GainAtHalfRateEqualsPrototype) {
    const PrototypeCase& c = GetParam();
    // Half the rate is only three times this corner. A plain bilinear transform puts the
    // prototype's gain at infinite frequency there instead of its gain at 24000 Hz, and the
    // tolerance of 1e-9 tells the two apart.
    const double corner = 8000.0;
    double set[5];
    preset2biquad(set, RATE, c.preset, corner, c.q, c.gain);
    double analog[2];
    biquadCurve(analog, RATE / 2, c.preset, corner, c.q, c.gain);
    EXPECT_NEAR(magnitude(set, RATE / 2, RATE), std::hypot(analog[0], analog[1]), 1e-9);
    // The gain at 0 Hz stays exact even so.
    biquadCurve(analog, 0.0, c.preset, corner, c.q, c.gain);
    EXPECT_NEAR(magnitude(set, 0.0, RATE), std::hypot(analog[0], analog[1]), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(MatchedPresets, PresetMatchedAtNyquist,
                         ::testing::Values(PrototypeCase{PRESET_LOWSHELF1, 0.7, 4.0},
                                           PrototypeCase{PRESET_LOWSHELF1, 0.7, 0.25},
                                           PrototypeCase{PRESET_HIGHSHELF1, 0.7, 4.0},
                                           PrototypeCase{PRESET_HIGHSHELF1, 0.7, 0.25},
                                           PrototypeCase{PRESET_PEAK, 1.0, 4.0},
                                           PrototypeCase{PRESET_PEAK, 2.0, 0.25}));

TEST(PresetPeak, UnityGainStaysFiniteAndFlat) {
    for (double q : {0.3, 1.0, 5.0}) {
        double set[5];
        preset2biquad(set, RATE, PRESET_PEAK, 1000.0, q, 1.0);
        for (int i = 0; i < 5; ++i) {
            // ASSERT leaves the test at the first bad coefficient, so the magnitudes below are
            // computed from finite sets only.
            ASSERT_TRUE(std::isfinite(set[i])) << "q " << q << " position " << i;
        }
        for (double f : {0.0, 100.0, 1000.0, 5000.0, 23999.0}) {
            EXPECT_NEAR(magnitude(set, f, RATE), 1.0, 1e-9) << "q " << q << " at " << f;
        }
    }
}

TEST(PresetPeak, CutIsTheInverseOfTheBoost) {
    double boost[5], cut[5];
    // The gains 5 and 0.2 are reciprocals and q is the same for both, so the product of the
    // magnitudes is 1 at each frequency, at the corner as 5 * 0.2. Phase is not compared.
    preset2biquad(boost, RATE, PRESET_PEAK, 3000.0, 1.5, 5.0);
    preset2biquad(cut, RATE, PRESET_PEAK, 3000.0, 1.5, 0.2);
    for (double f : {0.0, 1000.0, 3000.0, 9000.0, 24000.0}) {
        EXPECT_NEAR(magnitude(boost, f, RATE) * magnitude(cut, f, RATE), 1.0, 1e-9) << "at " << f;
    }
}

}  // namespace
