// SPDX-License-Identifier: ISC
// Closed-form root finders and the polynomial dispatcher.
#include "DspTestSupport.h"
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace QNHelpers;

namespace {

// Checks the closed-form finders against listed roots, rebuilds quartics from their roots, and
// tests how poly2roots trims, normalises and hands on a polynomial. Roots are stored two to a
// slot, and the returned mask has one bit per slot that tells a conjugate pair from real roots.
// For the dispatcher, recordingFinder stands in as the caller's root finder and notes its input in
// the global finderLog, which the Poly2Roots fixture resets before each test.
const double S2 = std::sqrt(2.0) / 2.0;
// S3 is the imaginary part of the complex cube roots of 1, -0.5 +- S3 i. S2 is the size of both
// parts of the roots of x^4 + 1.
const double S3 = std::sqrt(3.0) / 2.0;

// Coefficients constant first (monic term left out), expected entries, mask.
struct RootCase {
    const char* name;
    std::vector<double> c;
    std::vector<double> roots;
    // Bit i describes entries 2i and 2i + 1. Set, they are the real part and the positive
    // imaginary part of a pair; clear, they are real roots.
    int32_t mask;
};

void expectRoots(const RootCase& c, const double* actual, int32_t mask) {
    EXPECT_EQ(mask, c.mask) << c.name;
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        EXPECT_NEAR(actual[i], c.roots[i], 1e-12) << c.name << " entry " << i;
    }
}

class Quadratic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Quadratic, FindsRootsInOrder) {
    const RootCase& c = GetParam();
    double roots[2];
    // The finder call is an argument, so it has filled the array before expectRoots reads it.
    expectRoots(c, roots, quadraticRoots(roots, c.c[0], c.c[1]));
}

INSTANTIATE_TEST_SUITE_P(Listed, Quadratic,
                         ::testing::Values(RootCase{"x2-3x+2", {2, -3}, {1, 2}, 0},
                                           RootCase{"x2+2x+5", {5, 2}, {-1, 2}, 1},
                                           RootCase{"x2+2x+1", {1, 2}, {-1, -1}, 0},
                                           RootCase{"x2+1", {1, 0}, {0, 1}, 1},
                                           RootCase{"x2-4", {-4, 0}, {-2, 2}, 0}));

class Cubic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Cubic, FindsRootsInOrder) {
    const RootCase& c = GetParam();
    double roots[3];
    expectRoots(c, roots, cubicRoots(roots, c.c[0], c.c[1], c.c[2]));
}

INSTANTIATE_TEST_SUITE_P(Listed, Cubic,
                         ::testing::Values(
                             // Three real roots: middle, smallest, largest.
                             RootCase{"(x-1)(x-2)(x-3)", {-6, 11, -6}, {2, 1, 3}, 0},
                             RootCase{"(x+1)(x-0.5)(x-4)", {2, -2.5, -3.5}, {0.5, -1, 4}, 0},
                             // One pair (real part, imaginary part) and the real root last.
                             RootCase{"x3-1", {-1, 0, 0}, {-0.5, S3, 1}, 1},
                             RootCase{"(x+2)(x2+2x+5)", {10, 9, 4}, {-1, 2, -2}, 1}));

class Quartic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Quartic, FindsRootsInOrder) {
    const RootCase& c = GetParam();
    double roots[4];
    expectRoots(c, roots, quarticRoots(roots, c.c[0], c.c[1], c.c[2], c.c[3]));
}

// The order within slots is part of the expectation and is not simply ascending: x4-1 lists 1
// before -1, while x4-5x2+4 runs from -2 up to 2.
INSTANTIATE_TEST_SUITE_P(Listed, Quartic,
                         ::testing::Values(RootCase{"(x+1)^4", {1, 4, 6, 4}, {-1, -1, -1, -1}, 0},
                                           RootCase{"x4-1", {-1, 0, 0, 0}, {0, 1, 1, -1}, 1},
                                           RootCase{"x4+1", {1, 0, 0, 0}, {-S2, S2, S2, S2}, 3},
                                           RootCase{"x4-5x2+4", {4, 0, -5, 0}, {-2, -1, 1, 2}, 0},
                                           RootCase{"x4+5x2+4", {4, 0, 5, 0}, {0, 2, 0, 1}, 3}));

// Whatever the slot layout, each root written must be a root of the
// polynomial and the roots together must rebuild it.
struct QuarticFromRoots {
    std::vector<std::complex<double>> roots;  // pairs given once, upper half
};

class QuarticProperty : public ::testing::TestWithParam<QuarticFromRoots> {};

TEST_P(QuarticProperty, RootsRebuildThePolynomial) {
    dsptest::Poly p{1.0};
    for (const std::complex<double>& r : GetParam().roots) {
        if (r.imag() != 0.0) {
            // std::norm is the squared magnitude, so 0.9 + 0.2i gives the factor x^2 - 1.8 x +
            // 0.85.
            p = dsptest::multiply(p, {std::norm(r), -2.0 * r.real(), 1.0});
        } else {
            p = dsptest::multiply(p, {-r.real(), 1.0});
        }
    }
    // A row must describe exactly four roots, counting each pair as two. The leading 1 in p[4] is
    // not passed on, as quarticRoots takes it for granted.
    ASSERT_EQ(p.size(), 5u);
    double roots[4];
    const int32_t mask = quarticRoots(roots, p[0], p[1], p[2], p[3]);
    dsptest::Poly rebuilt{1.0};
    for (int slot = 0; slot < 2; ++slot) {
        const double a = roots[2 * slot];
        const double b = roots[2 * slot + 1];
        // A set bit makes the slot a +- bi with factor x^2 - 2a x + (a^2 + b^2). A clear bit makes
        // it (x - a)(x - b).
        if ((mask >> slot) & 1) {
            EXPECT_GE(b, 0.0);
            rebuilt = dsptest::multiply(rebuilt, {a * a + b * b, -2.0 * a, 1.0});
        } else {
            rebuilt = dsptest::multiply(rebuilt, {a * b, -(a + b), 1.0});
        }
    }
    // Comparing polynomials instead of roots leaves the slot order free and stays accurate for the
    // double root 1.5, whose separate values are sensitive to rounding.
    dsptest::expectPolyNear(rebuilt, p, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Mixed, QuarticProperty,
    ::testing::Values(QuarticFromRoots{{{0.9, 0.2}, {0.5, 0.6}}},
                      QuarticFromRoots{{{0.9, 0.2}, {-0.3, 0.0}, {0.7, 0.0}}},
                      QuarticFromRoots{{{-2.0, 0.0}, {0.1, 0.0}, {0.5, 0.0}, {3.0, 0.0}}},
                      QuarticFromRoots{{{-0.95, 0.05}, {0.2, 0.9}}},
                      QuarticFromRoots{{{1.5, 0.0}, {1.5, 0.0}, {-0.5, 1.0}}},
                      // Even polynomials whose split term is 0 only up to rounding.
                      QuarticFromRoots{{{0.0, std::sqrt(0.5)}, {0.0, std::sqrt(2.0)}}},
                      QuarticFromRoots{{{0.0, 1.0}, {0.0, 3.0}}},
                      QuarticFromRoots{{{0.0, 0.1}, {0.0, 0.2}}}));

TEST(Cubic, NearDoubleRootStaysFinite) {
    // (x - a)(x - b)(x - 3) with a and b a hair apart: rounding pushes the
    // arccosine argument of the trigonometric form just past 1.
    const double a = 1.0001648999999999;
    const double b = a * (1 + 1e-9);
    const double c2 = -(a + b + 3.0);
    const double c1 = a * b + 3.0 * a + 3.0 * b;
    const double c0 = -a * b * 3.0;
    double roots[3];
    const int32_t mask = cubicRoots(roots, c0, c1, c2);
    EXPECT_EQ(mask, 0);
    // A NaN from the arccosine would fail these comparisons. Close roots move by roughly the
    // square root of a rounding error, hence 1e-4 here, while the well separated root 3 is held to
    // 1e-9.
    EXPECT_NEAR(roots[0], a, 1e-4);
    EXPECT_NEAR(roots[1], a, 1e-4);
    EXPECT_NEAR(roots[2], 3.0, 1e-9);
}

TEST(Cubic, DoubleRootIsAPairWithoutImaginaryPart) {
    // (x - 1)^2 (x + 2) = x^3 - 3x + 2: the discriminant is exactly 0.
    double roots[3];
    // Unlike quadraticRoots, which reports x2+2x+1 as two real roots with mask 0, cubicRoots
    // reports this double root as the pair 1 +- 0i with mask 1. Code reading the mask must accept
    // an imaginary part of 0.
    EXPECT_EQ(cubicRoots(roots, 2.0, -3.0, 0.0), 1);
    EXPECT_NEAR(roots[0], 1.0, 1e-12);
    EXPECT_NEAR(roots[1], 0.0, 1e-12);
    EXPECT_NEAR(roots[2], -2.0, 1e-12);
}

// A root finder that records what it was given and writes marker roots.
struct FinderLog {
    int calls = 0;
    int32_t order = -1;
    std::vector<double> coefficients;
};
// The finder's parameters leave no room for a context pointer, so its record has to be global.
FinderLog finderLog;

int32_t recordingFinder(double* roots, const double* coefficients, int32_t order) {
    ++finderLog.calls;
    finderLog.order = order;
    // A polynomial of degree order has order + 1 coefficients, the leading one included.
    finderLog.coefficients.assign(coefficients, coefficients + order + 1);
    for (int32_t i = 0; i < order; ++i) {
        roots[i] = 100.0 + i;
    }
    // An arbitrary mask that does not describe the markers; the tests only check that poly2roots
    // returns it unchanged.
    return 0x5;
}

class Poly2Roots : public ::testing::Test {
protected:
    void SetUp() override { finderLog = FinderLog{}; }
    // The start value -7 marks entries not written. It must differ from the markers, which begin
    // at 100.
    double roots[8] = {-7, -7, -7, -7, -7, -7, -7, -7};

    void expectUntouched(int from) {
        for (int i = from; i < 8; ++i) {
            EXPECT_EQ(roots[i], -7.0) << "entry " << i;
        }
    }
};

// The order is passed by reference and comes back as the degree left after trimming. Here only the
// constant 1 remains, which has no roots.
TEST_F(Poly2Roots, TrimsLeadingZerosToDegreeZero) {
    const double p[] = {1.0, 0.0, 0.0};
    int32_t order = 2;
    EXPECT_EQ(poly2roots(roots, p, order), 0);
    EXPECT_EQ(order, 0);
    expectUntouched(0);
}

struct DegreeCase {
    std::vector<double> p;
    int32_t order, trimmed;
    std::vector<double> roots;
    int32_t mask;
};

class Poly2RootsByDegree : public ::testing::TestWithParam<DegreeCase> {};

TEST_P(Poly2RootsByDegree, NormalisesAndSolves) {
    const DegreeCase& c = GetParam();
    double roots[4];
    // poly2roots changes the order it is given, so it gets a copy of the row's value.
    int32_t order = c.order;
    EXPECT_EQ(poly2roots(roots, c.p.data(), order), c.mask);
    EXPECT_EQ(order, c.trimmed);
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        EXPECT_NEAR(roots[i], c.roots[i], 1e-12) << "entry " << i;
    }
}

// The row {5, 10, 50} is divided by 50 to x^2 + 0.2 x + 0.1, with roots -0.1 +- 0.3i. The row {3,
// -2, 0, 0} drops from degree 3 to 1 and gives 3 / 2 = 1.5.
INSTANTIATE_TEST_SUITE_P(Degrees, Poly2RootsByDegree,
                         ::testing::Values(DegreeCase{{2, 4, 2}, 2, 2, {-1, -1}, 0},
                                           DegreeCase{{3, -2}, 1, 1, {1.5}, 0},
                                           DegreeCase{{3, -2, 0, 0}, 3, 1, {1.5}, 0},
                                           DegreeCase{{5, 10, 50}, 2, 2, {-0.1, 0.3}, 1},
                                           DegreeCase{{-12, 22, -12, 2}, 3, 3, {2, 1, 3}, 0},
                                           DegreeCase{{-3, 0, 0, 0, 3}, 4, 4, {0, 1, 1, -1}, 1}));

// The result 0 is also the mask for real roots only, so a caller cannot tell from it that no roots
// were written.
TEST_F(Poly2Roots, AboveDegreeFourWithoutFinderWritesNothing) {
    const double p[] = {1, 2, 3, 4, 5, 6};
    int32_t order = 5;
    EXPECT_EQ(poly2roots(roots, p, order), 0);
    EXPECT_EQ(order, 5);
    expectUntouched(0);
}

TEST_F(Poly2Roots, NegativeOrderWritesNothing) {
    const double p[] = {1, 2};
    int32_t order = -3;
    EXPECT_EQ(poly2roots(roots, p, order, recordingFinder), 0);
    EXPECT_EQ(order, -3);
    EXPECT_EQ(finderLog.calls, 0);
    expectUntouched(0);
}

// Trimming comes before division: the top 0 goes, then 4 divides the rest into 0.5, -1.5 and 1,
// which are exact in binary. A supplied finder is used even at degree 2, as the markers 100 and
// 101 show.
TEST_F(Poly2Roots, FinderGetsMonicTrimmedPolynomialForEveryDegree) {
    const double p[] = {2, -6, 4, 0};
    int32_t order = 3;
    EXPECT_EQ(poly2roots(roots, p, order, recordingFinder), 0x5);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(finderLog.calls, 1);
    EXPECT_EQ(finderLog.order, 2);
    EXPECT_EQ(finderLog.coefficients, (std::vector<double>{0.5, -1.5, 1.0}));
    EXPECT_EQ(roots[0], 100.0);
    EXPECT_EQ(roots[1], 101.0);
    expectUntouched(2);
}

// The call count matters because a call would write 33 roots into the fixture's array of 8.
TEST_F(Poly2Roots, FinderBeyondThirtyTwoRootsIsNotCalled) {
    std::vector<double> p(34, 1.0);
    int32_t order = 33;
    EXPECT_EQ(poly2roots(roots, p.data(), order, recordingFinder), 0);
    EXPECT_EQ(order, 33);
    EXPECT_EQ(finderLog.calls, 0);
    expectUntouched(0);
}

// This is the largest order passed on, one root per bit of a 32-bit integer. It needs its own
// array of 32 entries, and the last marker is 100 + 31.
TEST_F(Poly2Roots, FinderTakesThirtyTwoRoots) {
    std::vector<double> p(33, 2.0);
    std::vector<double> many(32, 0.0);
    int32_t order = 32;
    EXPECT_EQ(poly2roots(many.data(), p.data(), order, recordingFinder), 0x5);
    EXPECT_EQ(finderLog.order, 32);
    EXPECT_EQ(many[31], 131.0);
}

}  // namespace
