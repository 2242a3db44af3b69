// SPDX-License-Identifier: ISC
// Coefficients of the one-pole smoother and low-pass.
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace QNHelpers;

namespace {

// Checks the two coefficient functions together with the filter y += a (x - y). onePoleRC is
// compared with 1 - exp(-factor / (rate * time)) and then timed on a step input, while onePoleLP
// is put into the filter's closed-form gain at the corner and followed across half the sample
// rate. The tests share no state.
TEST(OnePoleRC, FollowsTheExponentialRule) {
    EXPECT_EQ(onePoleRC(44100.0, 0.05, 2.2), 1.0 - std::exp(-2.2 / 2205.0));
    EXPECT_NEAR(onePoleRC(44100.0, 0.05, 2.2), 0.001, 1e-4);
}

TEST(OnePoleRC, NoTimeFollowsTheInputAtOnce) {
    // With a = 1 the filter lands on its input in one step. NaN compares false with every number,
    // so a plain "time <= limit" check would let it through.
    for (double time : {0.0, 1e-14, -1.0, std::nan("")}) {
        EXPECT_EQ(onePoleRC(44100.0, time, 2.2), 1.0) << "time " << time;
    }
}

TEST(OnePoleRC, FactorTwoPointTwoRisesFromTenToNinetyPercentInTime) {
    struct Case {
        double rate, time;
    };
    for (const Case& c : {Case{1000.0, 0.1}, Case{48000.0, 0.01}, Case{44100.0, 0.5}}) {
        const double a = onePoleRC(c.rate, c.time, 2.2);
        double y = 0.0;
        long n = 0, at10 = -1, at90 = -1;
        // The step response is 1 - (1 - a)^n, so 10 to 90 percent takes ln 9, about 2.2, time
        // constants. At rate 1000 and time 0.1, at10 is 5 and at90 is 105, which gives 0.1 s. The
        // loop ends only if a is above 0.
        while (at90 < 0) {
            y = y + a * (1.0 - y);
            ++n;
            if (at10 < 0 && y >= 0.1) {
                at10 = n;
            }
            if (y >= 0.9) {
                at90 = n;
            }
        }
        const double rise = static_cast<double>(at90 - at10) / c.rate;
        EXPECT_NEAR(rise, c.time, 0.02 * c.time + 2.0 / c.rate) << "rate " << c.rate;
    }
}

// The low-pass y += a (x - y) is H(z) = a / (1 - (1 - a) z^-1).
double lowPassGain(double a, double w) {
    const std::complex<double> z1 = std::polar(1.0, -w);
    return std::abs(a / (1.0 - (1.0 - a) * z1));
}

TEST(OnePoleLP, IsThreeDecibelsDownAtTheCorner) {
    const double rate = 48000.0;
    for (double f : {10.0, 100.0, 1000.0, 8000.0, 20000.0, 23999.0}) {
        const double a = onePoleLP(rate, f);
        const double w = 2.0 * 3.141592653589793 * f / rate;
        EXPECT_NEAR(lowPassGain(a, w), std::sqrt(0.5), 1e-9) << "at " << f;
    }
}

TEST(OnePoleLP, AboveHalfTheRateTakesTheContinuation) {
    EXPECT_NEAR(onePoleLP(44100.0, 33000.0), 0.91, 0.005);
    // Rising towards 1 as the corner rises.
    double previous = onePoleLP(44100.0, 22050.0);
    for (double f : {25000.0, 33000.0, 60000.0, 200000.0, 1e7}) {
        const double a = onePoleLP(44100.0, f);
        EXPECT_GT(a, previous) << "at " << f;
        EXPECT_LT(a, 1.0) << "at " << f;
        previous = a;
    }
    EXPECT_NEAR(onePoleLP(44100.0, 1e9), 1.0, 1e-9);
}

TEST(OnePoleLP, BothBranchesMeetAtHalfTheRate) {
    // At half the rate z^-1 is -1 and the gain becomes a / (2 - a). Setting that to sqrt(0.5)
    // gives a = 2 sqrt(2) - 2, about 0.828.
    const double meet = 2.0 * std::sqrt(2.0) - 2.0;
    const double rate = 48000.0;
    EXPECT_NEAR(onePoleLP(rate, rate / 2), meet, 1e-12);
    EXPECT_NEAR(onePoleLP(rate, rate / 2 * (1.0 + 1e-9)), meet, 1e-8);
    EXPECT_NEAR(onePoleLP(rate, rate / 2 * (1.0 - 1e-9)), meet, 1e-4);
}

}  // namespace
