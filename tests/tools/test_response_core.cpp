// SPDX-License-Identifier: ISC
// The response measurement's parts: the FFT, the spectrum with the latency
// taken out, the plot's axes and the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "Fft.h"
#include "FrequencyResponse.h"
#include "ResponseOptions.h"
#include "ResponsePlot.h"
#include "ScreenshotOptions.h"
#include "UsageError.h"

using namespace vodrin::render;

namespace {

// Calls the library's functions directly, without starting the tool, and compares them with
// answers known beforehand. directDft is the reference for fft, hand-made impulses go through
// spectrumOf, and flatCurve builds measured curves for the axis functions. For the option parsers,
// argv turns a list of words into the arguments a main function would get. Refused input is
// expected as an exception: std::invalid_argument from fft, UsageError from the parsers.
const double kPi = std::acos(-1.0);

// The transform by its definition, one sum over all samples for each bin. It takes n * n steps,
// slow but simple enough to serve as the reference, and it works for sizes that are not powers of
// two.
std::vector<std::complex<double>> directDft(const std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k)
        for (size_t t = 0; t < n; ++t) {
            // Reducing k * t modulo n changes the angle by whole turns only and keeps it small, so
            // cos and sin lose no precision. For n = 2048 and k = t = 2047 the product 4190209
            // reduces to 1.
            const double angle =
                -2.0 * kPi * static_cast<double>((k * t) % n) / static_cast<double>(n);
            out[k] += x[t] * std::complex<double>(std::cos(angle), std::sin(angle));
        }
    return out;
}

class ToolsFftSizes : public ::testing::TestWithParam<size_t> {};

TEST_P(ToolsFftSizes, MatchesTheDirectTransform) {
    const size_t n = GetParam();
    // Seeding with the size repeats the same data on each run, so a failure can be reproduced.
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::complex<double>> data(n);
    for (auto& x : data) x = {value(random), value(random)};
    // Must come before the call to fft, which overwrites its input with the result.
    const std::vector<std::complex<double>> expected = directDft(data);
    fft(data);
    for (size_t k = 0; k < n; ++k) {
        EXPECT_NEAR(data[k].real(), expected[k].real(), 1e-9) << "bin " << k << " of " << n;
        EXPECT_NEAR(data[k].imag(), expected[k].imag(), 1e-9) << "bin " << k << " of " << n;
    }
}

// Size 1 is the edge case where the transform changes nothing. The others include odd and even
// powers of two, such as 512 = 2^9 and 64 = 2^6.
INSTANTIATE_TEST_SUITE_P(Sizes, ToolsFftSizes, ::testing::Values(1, 2, 4, 8, 64, 512, 2048));

TEST(ToolsFft, RefusesSizesThatAreNotPowersOfTwo) {
    // Zero is in the list because a bare bit test for powers of two, n & (n - 1), would let it
    // through.
    for (size_t n : {0, 3, 6, 100, 1000}) {
        std::vector<std::complex<double>> data(n);
        EXPECT_THROW(fft(data), std::invalid_argument) << n;
    }
}

// A pure delay of d samples scaled by g: flat at 20 log10 g, and with the
// delay taken out no phase at all. A wrong delay sign or amount turns it.
TEST(ToolsSpectrum, ScaledDelayIsFlatWithoutPhaseOnceTheLatencyIsRemoved) {
    struct Case {
        size_t length;
        int delay;
        double gain;
    };
    // The cases include no delay at all and a delay of 511 in 512 samples, the last position there
    // is. Gains of 0.5, 2 and 0.1 should read about -6.02, +6.02 and -20 dB.
    for (const Case& c :
         {Case{256, 0, 1.0}, Case{1024, 37, 0.5}, Case{4096, 1000, 2.0}, Case{512, 511, 0.1}}) {
        std::vector<double> impulse(c.length, 0.0);
        impulse[static_cast<size_t>(c.delay)] = c.gain;
        const MeasuredResponse r = spectrumOf(impulse, c.delay);
        ASSERT_EQ(r.magnitudeDb.size(), c.length / 2 + 1);
        for (size_t k = 0; k < r.magnitudeDb.size(); ++k) {
            ASSERT_NEAR(r.magnitudeDb[k], 20.0 * std::log10(c.gain), 1e-9)
                << "bin " << k << " delay " << c.delay;
            // A delay wrong by one sample in 1024 would turn the phase by about 0.35 degrees per
            // bin, far outside this tolerance.
            ASSERT_NEAR(r.phaseDegrees[k], 0.0, 1e-6) << "bin " << k << " delay " << c.delay;
        }
    }
}

// y[n] = (x[n] + x[n-1]) / 2 has magnitude cos(w/2) and phase -w/2: a
// response with both magnitude and phase changing over frequency.
TEST(ToolsSpectrum, TwoPointAverageHasItsKnownResponse) {
    const size_t n = 1024;
    std::vector<double> impulse(n, 0.0);
    impulse[0] = 0.5;
    impulse[1] = 0.5;
    const MeasuredResponse r = spectrumOf(impulse, 0);
    // Stops short of bin n / 2, where cos(w / 2) is zero and its logarithm has no finite value to
    // compare with.
    for (size_t k = 1; k < n / 2; ++k) {
        // At k = 256, w is a quarter turn: the magnitude is cos(45 degrees), about -3.01 dB, and
        // the phase -45 degrees.
        const double w = 2.0 * kPi * static_cast<double>(k) / static_cast<double>(n);
        EXPECT_NEAR(r.magnitudeDb[k], 20.0 * std::log10(std::cos(w / 2.0)), 1e-9) << k;
        EXPECT_NEAR(r.phaseDegrees[k], -w / 2.0 * 180.0 / kPi, 1e-9) << k;
    }
}

// The logarithm of a zero magnitude would be minus infinity, which an axis or a table cannot use.
// All 33 bins must hold exactly the floor constant.
TEST(ToolsSpectrum, SilenceReadsAsAFiniteFloor) {
    const MeasuredResponse r = spectrumOf(std::vector<double>(64, 0.0), 0);
    for (double db : r.magnitudeDb) EXPECT_EQ(db, kSilenceDb);
}

TEST(ToolsResponsePlot, DecadesAreLabelledUpToNyquist) {
    // Marks follow 1, 2, 5 in each decade, beginning at 20 Hz, and end below the limit given: 4000
    // Hz drops the mark at 5000.
    EXPECT_EQ(decadeMarks(22050.0),
              (std::vector<double>{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}));
    EXPECT_EQ(decadeMarks(4000.0), (std::vector<double>{20, 50, 100, 200, 500, 1000, 2000}));
    struct Case {
        double hz;
        const char* text;
    };
    for (const Case& c : {Case{20, "20"}, Case{500, "500"}, Case{1000, "1k"}, Case{2500, "2.5k"},
                          Case{20000, "20k"}})
        EXPECT_EQ(frequencyText(c.hz), c.text);
}

// Fills both vectors to the same length, so that a curve made here has a phase for each magnitude.
MeasuredResponse flatCurve(double db, size_t bins) {
    MeasuredResponse curve;
    curve.magnitudeDb.assign(bins, db);
    curve.phaseDegrees.assign(bins, 0.0);
    return curve;
}

// The grid holds every curve, with whole steps, even when one is flat.
TEST(ToolsResponsePlot, DbAxisHoldsTheCurvesOnRoundSteps) {
    struct Case {
        double low, high;
    };
    // One case is entirely flat and one has a curve at -400 dB. For the latter the bottom has to
    // land between -140 and -120 dB, so the low curve runs off the plot.
    for (const Case& c : {Case{0.0, 0.0}, Case{-11.1, 5.9}, Case{-70.0, 6.0}, Case{-400.0, 0.0}}) {
        const std::vector<MeasuredResponse> curves = {flatCurve(c.low, 513),
                                                      flatCurve(c.high, 513)};
        const DbAxis axis = dbAxisFor(curves, 44100.0);
        EXPECT_LE(axis.bottom, std::max(c.low, c.high - 120.0)) << c.low;
        EXPECT_GE(axis.top, c.high) << c.high;
        // Two equal curves at 0 dB have no extent of their own; a minimum span keeps the axis from
        // having zero height.
        EXPECT_GE(axis.top - axis.bottom, 2.0);
        EXPECT_LE((axis.top - axis.bottom) / axis.step, 11.0);
        // std::remainder measures the distance to the nearest multiple, so a bottom that rounding
        // left just above or just below a step passes alike.
        EXPECT_NEAR(std::remainder(axis.bottom, axis.step), 0.0, 1e-9);
        EXPECT_GE(axis.bottom, c.high - 140.0) << "a silent curve must not squash the others";
    }
}

// The pointers lead into the strings of `words`, which must outlive the result and stay unchanged
// while it is used. The closing null matches what main receives and is not counted, so callers
// pass words.size() as the count.
std::vector<char*> argv(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (std::string& w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

// Mixes the two ways to give a value, --rate=48000 and --length 4096. One --setting may hold
// several assignments separated by commas, and its text is kept as typed.
TEST(ToolsResponseOptions, ReadsEveryOption) {
    std::vector<std::string> words = {"response",  "f.so",         "-o",
                                      "p.png",     "--rate=48000", "--length",
                                      "4096",      "--setting",    "EQ Gain=0,Active=1",
                                      "--setting", "EQ Gain=1",    "--phase",
                                      "--csv",     "p.csv"};
    std::vector<char*> args = argv(words);
    const ResponseOptions o = parseResponseOptions(static_cast<int>(words.size()), args.data());
    EXPECT_EQ(o.plugin.plugin, "f.so");
    EXPECT_EQ(o.output, "p.png");
    EXPECT_EQ(o.sampleRate, 48000.0);
    EXPECT_EQ(o.length, 4096);
    ASSERT_EQ(o.settings.size(), 2u);
    ASSERT_EQ(o.settings[0].parameters.size(), 2u);
    EXPECT_EQ(o.settings[0].parameters[0].name, "EQ Gain");
    EXPECT_EQ(o.settings[0].parameters[0].value, 0.0f);
    EXPECT_EQ(o.settings[0].parameters[1].name, "Active");
    EXPECT_EQ(o.settings[0].parameters[1].value, 1.0f);
    EXPECT_EQ(o.settings[0].text, "EQ Gain=0,Active=1");
    EXPECT_TRUE(o.phase);
    EXPECT_EQ(o.csv, "p.csv");
}

TEST(ToolsResponseOptions, RefusesMistakes) {
    const std::vector<std::vector<std::string>> cases = {
        {"response", "f.so"},                                          // no output
        {"response", "f.so", "-o", "p.png", "--length", "1000"},       // not a power of two
        {"response", "f.so", "-o", "p.png", "--length", "128"},        // too short
        {"response", "f.so", "-o", "p.png", "--rate", "10"},           // rate out of range
        {"response", "f.so", "-o", "p.png", "--setting", "Gain"},      // no value
        {"response", "f.so", "-o", "p.png", "--setting", "Gain=2"},    // not normalised
        {"response", "f.so", "-o", "p.png", "--setting", "A=0,,B=1"},  // empty part
        {"response", "f.so", "-o", "p.png", "--phase=1"},
        {"response", "f.so", "-o", "p.png", "--bogus"},
        {"response", "f.so", "g.so", "-o", "p.png"},
        {"response", "f.so", "-o"},
    };
    // Copied rather than taken by reference, because argv needs strings it can hand out as
    // writable char pointers.
    for (std::vector<std::string> words : cases) {
        std::vector<char*> args = argv(words);
        EXPECT_THROW(parseResponseOptions(static_cast<int>(words.size()), args.data()), UsageError)
            << words.back();
    }
}

// Here the plug-in comes after -p, while the refused lines name it without an option. The idle
// time must be a whole number that is not negative, and --phase, which the response command
// accepts, is refused.
TEST(ToolsScreenshotOptions, ReadsAndRefuses) {
    std::vector<std::string> words = {"screenshot", "-p",      "f.so",         "-o",
                                      "s.png",      "--param", "EQ Gain=0.25", "--idle-ms=50"};
    std::vector<char*> args = argv(words);
    const ScreenshotOptions o = parseScreenshotOptions(static_cast<int>(words.size()), args.data());
    EXPECT_EQ(o.plugin.plugin, "f.so");
    EXPECT_EQ(o.output, "s.png");
    ASSERT_EQ(o.plugin.parameters.size(), 1u);
    EXPECT_EQ(o.plugin.parameters[0].value, 0.25f);
    EXPECT_EQ(o.idleMs, 50);
    const std::vector<std::vector<std::string>> bad = {
        {"screenshot", "f.so"},
        {"screenshot", "f.so", "-o", "s.png", "--idle-ms", "-1"},
        {"screenshot", "f.so", "-o", "s.png", "--idle-ms", "2.5"},
        {"screenshot", "f.so", "-o", "s.png", "--phase"}};
    for (std::vector<std::string> w : bad) {
        std::vector<char*> a = argv(w);
        EXPECT_THROW(parseScreenshotOptions(static_cast<int>(w.size()), a.data()), UsageError)
            << w.back();
    }
}

}  // namespace

namespace {

// A tilt of +-6 dB whose top bins fall into a zero at half the rate, as
// bilinear and oversampled filters do: the dip must not set the floor.
TEST(ToolsResponsePlot, ANotchAtHalfTheRateDoesNotSqueezeTheAxis) {
    const size_t bins = 8193;
    MeasuredResponse tilt = flatCurve(6.0, bins);
    for (size_t k = 0; k < bins; ++k) {
        // 8193 bins come from 16384 points, about 2.69 Hz apart, so the dip above 21000 Hz covers
        // the last 391 bins.
        const double hz = 44100.0 * static_cast<double>(k) / 16384.0;
        tilt.magnitudeDb[k] = hz < 1000.0 ? 6.0 : -6.0;
        if (hz > 21000.0)
            tilt.magnitudeDb[k] = -80.0 - (hz - 21000.0) / 10.0;  // down to about -185 dB
    }
    const DbAxis axis = dbAxisFor({tilt}, 44100.0);
    // The bottom has to reach the tilt's own low of -6 dB but may go no more than 4 dB below it.
    EXPECT_LE(axis.bottom, -6.0);
    EXPECT_GE(axis.bottom, -10.0) << "the dip near half the rate squeezed the plot";
    EXPECT_GE(axis.top, 6.0);
    // A dip in the middle of the band is a feature of the curve and is shown.
    MeasuredResponse notch = flatCurve(0.0, bins);
    // A single bin, at 5512.5 Hz, is enough to pull the axis down, so an axis that dropped narrow
    // dips wherever they lie would fail.
    notch.magnitudeDb[bins / 4] = -40.0;
    EXPECT_LE(dbAxisFor({notch}, 44100.0).bottom, -40.0);
}

// A range the user gives is kept to the dB, with round grid steps inside it.
TEST(ToolsResponsePlot, AGivenRangeIsKept) {
    struct Case {
        double low, high, step;
    };
    // The ends need not be multiples of the step: -24 is none of 5. The spans of 36, 2 and 120 dB
    // make about 7, 10 and 6 steps.
    for (const Case& c : {Case{-24.0, 12.0, 5.0}, Case{-1.0, 1.0, 0.2}, Case{-120.0, 0.0, 20.0}}) {
        const DbAxis axis = dbAxisBetween(c.low, c.high);
        EXPECT_EQ(axis.bottom, c.low);
        EXPECT_EQ(axis.top, c.high);
        EXPECT_EQ(axis.step, c.step) << c.low << ":" << c.high;
    }
}

TEST(ToolsResponseOptions, ReadsTheRange) {
    // The value begins with a minus sign and must still be taken as the range, not as another
    // option.
    std::vector<std::string> words = {"response", "f.so", "-o", "p.png", "--range", "-24:12"};
    std::vector<char*> args = argv(words);
    const ResponseOptions o = parseResponseOptions(static_cast<int>(words.size()), args.data());
    EXPECT_TRUE(o.rangeGiven);
    EXPECT_EQ(o.rangeLow, -24.0);
    EXPECT_EQ(o.rangeHigh, 12.0);
}

}  // namespace
