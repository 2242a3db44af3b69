// SPDX-License-Identifier: ISC
// Windows, sinc, the Bessel series and the Kaiser design rule.
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QNHelpers;

namespace {

constexpr double BETA = 5.6;

double kaiserBeta(double n, double N) {
    return kaiser(n, N, BETA);
}

struct Window {
    const char* name;
    double (*value)(double n, double N);
};

const Window WINDOWS[] = {
    {"rect", rect},       {"triag", triag},       {"hann", hann},
    {"hamming", hamming}, {"blackman", blackman}, {"kaiser", kaiserBeta},
};

class EveryWindow : public ::testing::TestWithParam<Window> {};

TEST_P(EveryWindow, IsZeroOutsideItsRange) {
    const Window& w = GetParam();
    for (double N : {2.0, 9.0, 129.0}) {
        EXPECT_EQ(w.value(-1e-9, N), 0.0) << "N " << N;
        EXPECT_EQ(w.value(-1.0, N), 0.0) << "N " << N;
        EXPECT_EQ(w.value(N - 1.0 + 1e-9, N), 0.0) << "N " << N;
        EXPECT_EQ(w.value(N, N), 0.0) << "N " << N;
    }
    EXPECT_EQ(w.value(std::nan(""), 9.0), 0.0);
    EXPECT_EQ(w.value(4.0, std::nan("")), 0.0);
}

TEST_P(EveryWindow, IsSymmetricAndPeaksAtTheCentre) {
    const Window& w = GetParam();
    const double N = 9.0;
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(w.value(n, N), w.value(N - 1.0 - n, N), 1e-15) << "n " << n;
        EXPECT_LE(w.value(n, N), w.value(n + 1, N)) << "n " << n;
    }
    EXPECT_NEAR(w.value(4.0, N), 1.0, 1e-15);
    // Points between the integers are valid too.
    EXPECT_GT(w.value(0.5, N), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

struct EndCase {
    Window window;
    double N;
    double atEnds;
    double tolerance;
};

class WindowEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(WindowEnds, TakeTheirEndValue) {
    const EndCase& c = GetParam();
    EXPECT_NEAR(c.window.value(0.0, c.N), c.atEnds, c.tolerance) << c.window.name;
    EXPECT_NEAR(c.window.value(c.N - 1.0, c.N), c.atEnds, c.tolerance) << c.window.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowEnds,
                         ::testing::Values(EndCase{WINDOWS[0], 9.0, 1.0, 0.0},
                                           EndCase{WINDOWS[1], 9.0, 1.0 / 9.0, 1e-16},
                                           EndCase{WINDOWS[1], 33.0, 1.0 / 33.0, 1e-16},
                                           EndCase{WINDOWS[2], 9.0, 0.0, 0.0},
                                           EndCase{WINDOWS[3], 9.0, 0.53836 - 0.46164, 1e-16},
                                           EndCase{WINDOWS[4], 9.0, 0.0, 1e-16},
                                           EndCase{WINDOWS[5], 129.0,
                                                   1.0 / std::cyl_bessel_i(0.0, BETA), 1e-15}));

struct TableCase {
    Window window;
    std::vector<double> firstHalf;  // n = 0 to 4 for N = 9; the rest mirrors it
};

class WindowTablesN9 : public ::testing::TestWithParam<TableCase> {};

TEST_P(WindowTablesN9, ReadAsPublished) {
    const TableCase& c = GetParam();
    for (int n = 0; n < 9; ++n) {
        const double expected = c.firstHalf[n <= 4 ? n : 8 - n];
        EXPECT_NEAR(c.window.value(n, 9.0), expected, 0.006) << c.window.name << " n " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTablesN9,
                         ::testing::Values(TableCase{WINDOWS[2], {0.0, 0.15, 0.5, 0.85, 1.0}},
                                           TableCase{WINDOWS[3], {0.08, 0.21, 0.54, 0.86, 1.0}},
                                           TableCase{WINDOWS[4], {0.0, 0.07, 0.34, 0.77, 1.0}},
                                           TableCase{WINDOWS[1],
                                                     {1.0 / 9, 3.0 / 9, 5.0 / 9, 7.0 / 9, 1.0}}));

TEST(Windows, FollowTheirFormulasToTheLastBit) {
    // The interpolation filter is built from these values, so the order of the
    // operations is part of the result.
    const double N = 37.0;
    for (double n : {0.0, 1.0, 5.0, 7.0, 11.0, 16.0, 25.5, 29.0, 36.0}) {
        EXPECT_EQ(hann(n, N), (1.0 - std::cos((n * 6.283185307179586) / (N - 1.0))) * 0.5);
        EXPECT_EQ(hamming(n, N),
                  std::cos((n * 6.283185307179586) / (N - 1.0)) * (-0.46164) + 0.53836);
        EXPECT_EQ(blackman(n, N),
                  (std::cos(((n + n) * 3.141592653589793) / (N - 1.0)) * (-0.5) + 0.42) +
                      std::cos(((n * 4.0) * 3.141592653589793) / (N - 1.0)) * 0.08);
        EXPECT_EQ(triag(n, N), (2.0 / N) * (N * 0.5 - std::fabs(n + (N - 1.0) * (-0.5))));
    }
}

TEST(Kaiser, EndsAndCentre) {
    EXPECT_NEAR(kaiser(0.0, 129.0, BETA), 1.0 / __i0(BETA), 1e-17);
    EXPECT_NEAR(kaiser(0.0, 129.0, BETA), 0.0214, 0.0005);
    EXPECT_EQ(kaiser(64.0, 129.0, BETA), 1.0);
}

TEST(Kaiser, IsTheBesselRatio) {
    const double N = 33.0;
    for (double n : {1.0, 5.0, 10.0, 20.0}) {
        const double r = 2.0 * n / (N - 1.0) - 1.0;
        const double expected =
            std::cyl_bessel_i(0.0, BETA * std::sqrt(1.0 - r * r)) / std::cyl_bessel_i(0.0, BETA);
        EXPECT_NEAR(kaiser(n, N, BETA), expected, 1e-13) << "n " << n;
    }
}

TEST(Kaiser, HugeShapeEndsWithoutAnswerInsteadOfLooping) {
    // I0(beta) overflows: the series stops and the ratio is not a number.
    EXPECT_TRUE(std::isnan(kaiser(3.0, 9.0, 2000.0)));
    EXPECT_EQ(kaiser(3.0, 9.0, 0.0), 1.0);
}

TEST(BesselI0, MatchesTheLibraryFunction) {
    for (double x : {0.0, 0.25, 1.0, 5.6, 10.0, 30.0, 100.0, -3.0}) {
        const double expected = std::cyl_bessel_i(0.0, std::fabs(x));
        EXPECT_NEAR(__i0(x), expected, expected * 1e-13) << "x " << x;
    }
    EXPECT_NEAR(__i0(5.6), 46.7, 0.05);
}

TEST(BesselI0, NonFiniteArgumentsStop) {
    EXPECT_TRUE(std::isinf(__i0(1e6)));
    EXPECT_TRUE(std::isinf(__i0(INFINITY)));
    EXPECT_TRUE(std::isnan(__i0(std::nan(""))));
}

struct DeltaCase {
    double N;
    double expected;
};

class KaiserDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(KaiserDelta, GivesTheTransitionWidth) {
    EXPECT_NEAR(kaiserDelta(GetParam().N, BETA), GetParam().expected, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Lengths, KaiserDelta,
                         ::testing::Values(DeltaCase{33.0, 0.71}, DeltaCase{65.0, 0.35},
                                           DeltaCase{129.0, 0.18}));

TEST(KaiserDeltaRule, InvertsKaisersDesignFormula) {
    // Kaiser: N - 1 = (A - 7.95) / (14.36 df), A = beta / 0.1102 + 8.7.
    for (double beta : {3.0, 5.6, 8.0}) {
        const double width = kaiserDelta(65.0, beta);
        const double attenuation = beta / 0.1102 + 8.7;
        const double df = width / (2.0 * 3.141592653589793);
        EXPECT_NEAR((attenuation - 7.95) / (14.36 * df), 64.0, 1e-9) << "beta " << beta;
    }
}

TEST(Sinc, IsOneAtZero) {
    EXPECT_EQ(sinc(0.0), 1.0);
    EXPECT_EQ(sinc(1e-15), 1.0);
    EXPECT_EQ(sinc(-1e-15), 1.0);
}

TEST(Sinc, IsTheUnnormalisedQuotient) {
    for (double x : {1e-14, 1.0, -2.5, 10.0}) {
        EXPECT_EQ(sinc(x), std::sin(x) / x) << "x " << x;
    }
    // At pi the rounding residue of sin(pi)/pi remains; it is not forced to 0.
    EXPECT_NE(sinc(3.141592653589793), 0.0);
    EXPECT_NEAR(sinc(3.141592653589793), 0.0, 1e-16);
    EXPECT_TRUE(std::isnan(sinc(std::nan(""))));
}

}  // namespace
