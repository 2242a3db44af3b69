// SPDX-License-Identifier: ISC
// The bilinear transform of analog sections, the analog preset responses and
// the parallel form of a section.
#include "DspTestSupport.h"
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace QNHelpers;
using dsptest::magnitude;
using dsptest::response;

namespace {

// Holds the analog transform, the preset curves and the parallel form to answers that can be
// worked out by hand. One table compares analog2biquad with preset2biquad coefficient by
// coefficient, another compares biquadCurve with known magnitudes, and single tests cover warping,
// constants, phase and unknown preset numbers. Digital sets are ordered b0, b1, a1, b2, a2, so
// positions 2 and 4 are the feedback terms. The response helpers evaluate a set on the unit
// circle, which lets tests compare sound behaviour instead of raw coefficients.
constexpr double RATE = 44100.0;
constexpr double TWO_PI = 6.283185307179586;

// An analog section in normalised s' = s / W, constant term first.
struct NormalisedPrototype {
    int32_t preset;
    // Read as (n0 + n1 s' + n2 s'^2) / (d0 + d1 s' + d2 s'^2).
    double n0, n1, n2, d0, d1, d2;
};

// Prototypes of the presets that are plain bilinear designs warped at their
// corner, written out for corner W, q = 0.8, G = 2.25 (A = 1.5).
constexpr double Q = 0.8;
constexpr double G = 2.25;
// The square root of G. The low shelf is A*A / 1 = 2.25 at 0 Hz and A / A = 1 far above the
// corner; the high shelf swaps the two ends.
constexpr double A = 1.5;
const double SQRT_A = std::sqrt(1.5);

class AnalogMatchesPreset : public ::testing::TestWithParam<NormalisedPrototype> {};

TEST_P(AnalogMatchesPreset, BilinearWithWarpAtCornerEqualsPresetDesign) {
    const NormalisedPrototype& p = GetParam();
    const double corner = 2500.0;
    const double W = corner * TWO_PI;
    double fromAnalog[5];
    // Since s' = s / W, each power of s takes one more division by W: n1 s' is (n1 / W) s, and n2
    // s'^2 is (n2 / W^2) s^2.
    analog2biquad(fromAnalog, RATE, corner, p.n0, p.n1 / W, p.n2 / (W * W), p.d0, p.d1 / W,
                  p.d2 / (W * W));
    double fromPreset[5];
    preset2biquad(fromPreset, RATE, p.preset, corner, Q, G);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(fromAnalog[i], fromPreset[i], 1e-12) << "position " << i;
    }
}

// First-order rows leave n2 and d2 at 0. The all-pass rows repeat the denominator times G with the
// odd term negated, which keeps the magnitude at G for all frequencies.
INSTANTIATE_TEST_SUITE_P(
    BilinearPresets, AnalogMatchesPreset,
    ::testing::Values(
        NormalisedPrototype{PRESET_LOWPASS1, G, 0, 0, 1, 1, 0},
        NormalisedPrototype{PRESET_HIGHPASS1, 0, G, 0, 1, 1, 0},
        NormalisedPrototype{PRESET_ALLPASS1, G, -G, 0, 1, 1, 0},
        NormalisedPrototype{PRESET_LOWPASS2, G, 0, 0, 1, 1 / Q, 1},
        NormalisedPrototype{PRESET_HIGHPASS2, 0, 0, G, 1, 1 / Q, 1},
        NormalisedPrototype{PRESET_ALLPASS2, G, -G / Q, G, 1, 1 / Q, 1},
        NormalisedPrototype{PRESET_LOWSHELF2, A* A, A* SQRT_A / Q, A, 1, SQRT_A / Q, A},
        NormalisedPrototype{PRESET_HIGHSHELF2, A, A* SQRT_A / Q, A* A, A, SQRT_A / Q, 1}));

TEST(AnalogToBiquad, WithoutWarpFrequencyIsThePlainBilinearTransform) {
    // 1 / (1 + s/W): the digital gain at f is the analog gain at the frequency
    // 2 rate tan(pi f / rate), where the plain transform puts it.
    const double W = 3000.0 * TWO_PI;
    // Zero, nearly zero, negative and NaN must all count as no warp frequency.
    for (double warp : {0.0, 1e-15, -5.0, std::nan("")}) {
        double set[5];
        analog2biquad(set, RATE, warp, 1.0, 0.0, 0.0, 1.0, 1.0 / W, 0.0);
        // Exactly zero, not just small: a first-order section must not turn into a second-order
        // one.
        EXPECT_EQ(set[3], 0.0);
        EXPECT_EQ(set[4], 0.0);
        for (double f : {100.0, 3000.0, 15000.0}) {
            // At 15000 Hz this is about 160600 rad/s, or 25.6 kHz: the plain transform squeezes
            // the upper analog range below half the rate.
            const double analogOmega = 2.0 * RATE * std::tan(dsptest::PI * f / RATE);
            const double expected = 1.0 / std::sqrt(1.0 + (analogOmega / W) * (analogOmega / W));
            EXPECT_NEAR(magnitude(set, f, RATE), expected, 1e-12) << "warp " << warp << " at " << f;
        }
    }
}

TEST(AnalogToBiquad, WarpFrequencyLandsExactlyInPlace) {
    // A second-order low-pass with q = 1 has gain q = 1 at its corner; warped at
    // the corner, the digital section keeps it there even close to half the rate.
    const double corner = 15000.0;
    const double W = corner * TWO_PI;
    double set[5];
    analog2biquad(set, RATE, corner, 1.0, 0.0, 0.0, 1.0, 1.0 / W, 1.0 / (W * W));
    EXPECT_NEAR(magnitude(set, corner, RATE), 1.0, 1e-12);
    // 0 Hz stays at 0 Hz whatever the warp, so the gain there is still 1.
    EXPECT_NEAR(magnitude(set, 0.0, RATE), 1.0, 1e-12);
}

TEST(AnalogToBiquad, ConstantSectionIsAPlainGain) {
    // Filled with 9 so that a position left unwritten shows.
    double set[5] = {9, 9, 9, 9, 9};
    analog2biquad(set, RATE, 1000.0, 3.0, 0.0, 0.0, 4.0, 0.0, 0.0);
    // The general formula would give 0.75 (1 + z^-1)^2 over (1 + z^-1)^2, whose poles lie on the
    // unit circle at z = -1. The zeros required below mean that this common factor is gone.
    EXPECT_EQ(set[0], 0.75);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(set[i], 0.0) << "position " << i;
    }
}

struct CurveCase {
    int32_t preset;
    // The ratio is the tested frequency divided by the corner.
    double ratio, q, gain;
    double expectedMagnitude;
};

class BiquadCurveMagnitude : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BiquadCurveMagnitude, HasTheExpectedMagnitude) {
    const CurveCase& c = GetParam();
    const double corner = 1000.0;
    double r[2];
    biquadCurve(r, c.ratio * corner, c.preset, corner, c.q, c.gain);
    // r holds the real and the imaginary part, so their hypotenuse is the magnitude.
    EXPECT_NEAR(std::hypot(r[0], r[1]), c.expectedMagnitude, 1e-12);
}

const double SQRT_HALF = std::sqrt(0.5);

// At the corner the second-order low-pass gives gain times q, 2 * 0.7 = 1.4, and a shelf gives the
// square root of its gain, sqrt(4) = 2, half the change in dB. The peak reaches its full gain
// there for either q, and the all-passes keep theirs at any ratio.
INSTANTIATE_TEST_SUITE_P(Presets, BiquadCurveMagnitude,
                         ::testing::Values(CurveCase{PRESET_ALLPASS1, 0.01, 0.7, 1.0, 1.0},
                                           CurveCase{PRESET_ALLPASS1, 1.0, 0.7, 1.0, 1.0},
                                           CurveCase{PRESET_ALLPASS1, 37.0, 0.7, 1.0, 1.0},
                                           CurveCase{PRESET_LOWPASS1, 1.0, 0.7, 1.0, SQRT_HALF},
                                           CurveCase{PRESET_HIGHPASS1, 1.0, 0.7, 1.0, SQRT_HALF},
                                           CurveCase{PRESET_LOWPASS2, 1.0, 0.7, 2.0, 1.4},
                                           CurveCase{PRESET_ALLPASS2, 0.3, 0.7, 3.0, 3.0},
                                           CurveCase{PRESET_ALLPASS2, 3.0, 2.0, 3.0, 3.0},
                                           CurveCase{PRESET_PEAK, 1.0, 0.7, 5.0, 5.0},
                                           CurveCase{PRESET_PEAK, 1.0, 3.0, 0.2, 0.2},
                                           CurveCase{PRESET_LOWSHELF2, 1.0, 0.7, 4.0, 2.0},
                                           CurveCase{PRESET_HIGHSHELF2, 1.0, 0.7, 4.0, 2.0}));

TEST(BiquadCurve, OtherNumbersAreFlat) {
    for (int32_t preset : {0, -1, 12, 1000}) {
        // The 5s show that the function writes both parts even for a number it does not know; the
        // gain of 4 must have no effect.
        double r[2] = {5, 5};
        biquadCurve(r, 123.0, preset, 1000.0, 0.7, 4.0);
        EXPECT_EQ(r[0], 1.0) << "preset " << preset;
        EXPECT_EQ(r[1], 0.0) << "preset " << preset;
    }
}

TEST(BiquadCurve, PhaseLagsForLowPassAndLeadsForHighPass) {
    // At the corner a first-order low-pass is 1/(1 + j): real 0.5, imaginary -0.5.
    double r[2];
    biquadCurve(r, 1000.0, PRESET_LOWPASS1, 1000.0, 0.7, 1.0);
    EXPECT_NEAR(r[0], 0.5, 1e-15);
    EXPECT_NEAR(r[1], -0.5, 1e-15);
    // The high-pass is j / (1 + j) = 0.5 + 0.5j, the mirror image of the low-pass phase.
    biquadCurve(r, 1000.0, PRESET_HIGHPASS1, 1000.0, 0.7, 1.0);
    EXPECT_NEAR(r[0], 0.5, 1e-15);
    EXPECT_NEAR(r[1], 0.5, 1e-15);
}

TEST(BiquadCurve, AllPassesPassTheGainUnchangedAtZeroHertz) {
    // Like their digital sections, both all-passes give +G (not -G) at 0 Hz.
    for (int32_t preset : {PRESET_ALLPASS1, PRESET_ALLPASS2}) {
        double r[2];
        biquadCurve(r, 0.0, preset, 1000.0, 0.7, 2.0);
        EXPECT_EQ(r[0], 2.0) << "preset " << preset;
        EXPECT_EQ(r[1], 0.0) << "preset " << preset;
    }
}

TEST(BiquadToParallel, AddingTheInputRestoresTheOriginalResponse) {
    for (int32_t preset : {PRESET_LOWPASS1, PRESET_LOWSHELF2, PRESET_PEAK}) {
        double original[5];
        preset2biquad(original, RATE, preset, 2000.0, 0.9, 3.0);
        double parallel[5];
        // Copied because the conversion works in place and the original is needed for comparison.
        for (int i = 0; i < 5; ++i) {
            parallel[i] = original[i];
        }
        // The call returns the array it was given, so it can be used inside an expression.
        EXPECT_EQ(biquad2parallel(parallel), parallel);
        // The poles must stay exactly as they were; only the numerator may change.
        EXPECT_EQ(parallel[2], original[2]);
        EXPECT_EQ(parallel[4], original[4]);
        // The list ends at half the rate, where z = -1.
        for (double f : {0.0, 500.0, 2000.0, 10000.0, 22050.0}) {
            // With the same denominator, H - 1 has the numerator b0 - 1, b1 - a1, b2 - a2; adding
            // the dry input puts the 1 back.
            const std::complex<double> sum = response(parallel, f, RATE) + 1.0;
            EXPECT_LT(std::abs(sum - response(original, f, RATE)), 1e-12)
                << "preset " << preset << " at " << f;
        }
    }
}

}  // namespace
