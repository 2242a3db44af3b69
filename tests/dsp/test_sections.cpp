// SPDX-License-Identifier: ISC
// Pairing of zeros with poles, sections from roots, and the factoring of a
// rational function into a cascade of sections.
#include "DspTestSupport.h"
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QNHelpers;
using dsptest::Poly;

namespace {

// One side of a pairing: its roots and mask.
struct Side {
    std::vector<double> roots;
    int32_t mask;
};

struct PairingCase {
    const char* name;
    Side zerosIn, polesIn, zerosOut, polesOut;
};

class PolesZerosPairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PolesZerosPairing, ArrangesSlotsAsListed) {
    const PairingCase& c = GetParam();
    // Arrays of exactly the root counts, so that a stray access is caught.
    std::vector<double> zeros = c.zerosIn.roots;
    std::vector<double> poles = c.polesIn.roots;
    int32_t zeroMask = c.zerosIn.mask;
    int32_t poleMask = c.polesIn.mask;
    int32_t zeroCount = static_cast<int32_t>(zeros.size());
    int32_t poleCount = static_cast<int32_t>(poles.size());
    polesZerosPairs(zeros.data(), zeroMask, zeroCount, poles.data(), poleMask, poleCount);
    EXPECT_EQ(zeros, c.zerosOut.roots) << c.name;
    EXPECT_EQ(zeroMask, c.zerosOut.mask) << c.name;
    EXPECT_EQ(poles, c.polesOut.roots) << c.name;
    EXPECT_EQ(poleMask, c.polesOut.mask) << c.name;
    EXPECT_EQ(zeroCount, static_cast<int32_t>(c.zerosIn.roots.size()));
    EXPECT_EQ(poleCount, static_cast<int32_t>(c.polesIn.roots.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Listed, PolesZerosPairing,
    ::testing::Values(
        // A tie in distance goes to the first pair found; pairs sorted by pole.
        PairingCase{"tie", {{-1, 0.25}, 0}, {{0.5, -0.75}, 0}, {{0.25, -1}, 0}, {{0.5, -0.75}, 0}},
        // Unmatched real zeros fill the slot of the complex poles.
        PairingCase{"fill",
                    {{-1, 0.25, 0.5, -0.5}, 0},
                    {{0.5, 0.25, 0.75, -0.25}, 1},
                    {{-1, 0.25, 0.5, -0.5}, 0},
                    {{0.5, 0.25, 0.75, -0.25}, 1}},
        // A real slot with the larger mean comes before the pair.
        PairingCase{"order",
                    {{-1, 0.25, 0.5, -0.5}, 0},
                    {{0.25, 0.5, 0.75, 0.5}, 1},
                    {{0.25, 0.5, -1, -0.5}, 0},
                    {{0.75, 0.5, 0.25, 0.5}, 2}},
        // Pairs go to their nearest pairs, slots ordered by pole real part.
        PairingCase{"pairs",
                    {{0.1, 0.9, -0.8, 0.3}, 3},
                    {{-0.7, 0.2, 0.2, 0.8}, 3},
                    {{0.1, 0.9, -0.8, 0.3}, 3},
                    {{0.2, 0.8, -0.7, 0.2}, 3}},
        // Nothing to match: arrays and masks stay.
        PairingCase{"empty", {{}, 0}, {{}, 0}, {{}, 0}, {{}, 0}}));

TEST(PolesZerosPairs, TooFewRealRootsToFillPairSlotsStaysInsideArrays) {
    // Two real zeros against two pole pairs: the zeros cannot fill both pair
    // slots. They keep exactly their own roots, in their own array only; with a
    // single common slot there is nothing to reorder.
    std::vector<double> zeros{0.375, -0.5};
    std::vector<double> poles{0.125, 0.5, 0.625, 0.25};
    int32_t zeroMask = 0, poleMask = 3, zeroCount = 2, poleCount = 4;
    polesZerosPairs(zeros.data(), zeroMask, zeroCount, poles.data(), poleMask, poleCount);
    EXPECT_EQ(zeroMask, 0);
    EXPECT_EQ(poleMask, 3);
    EXPECT_EQ(zeroCount, 2);
    EXPECT_EQ(poleCount, 4);
    EXPECT_EQ(zeros, (std::vector<double>{0.375, -0.5}));
    EXPECT_EQ(poles, (std::vector<double>{0.125, 0.5, 0.625, 0.25}));
}

TEST(PolesZerosPairs, MaskBitPastTheCountReadsAsRealRoot) {
    // Three roots whose mask claims a pair in slot 1 (entries 2 and 3): entry 3
    // does not exist, so entry 2 is a real root and all three are matched.
    std::vector<double> zeros{0.5, 0.375, -0.875};
    std::vector<double> poles{0.25, 0.3125, -0.75};
    int32_t zeroMask = 2, poleMask = 0, zeroCount = 3, poleCount = 3;
    polesZerosPairs(zeros.data(), zeroMask, zeroCount, poles.data(), poleMask, poleCount);
    EXPECT_EQ(zeroMask, 0);
    EXPECT_EQ(poleMask, 0);
    EXPECT_EQ(zeros, (std::vector<double>{0.375, 0.5, -0.875}));
    EXPECT_EQ(poles, (std::vector<double>{0.3125, 0.25, -0.75}));
}

TEST(PolesZerosPairs, CountsBeyondThirtyTwoLeaveEverythingUntouched) {
    std::vector<double> zeros(33, 0.5), poles(33, -0.5);
    zeros[0] = 0.1;
    poles[0] = 0.9;
    int32_t zeroMask = 1, poleMask = 0, zeroCount = 33, poleCount = 33;
    polesZerosPairs(zeros.data(), zeroMask, zeroCount, poles.data(), poleMask, poleCount);
    EXPECT_EQ(zeros[0], 0.1);
    EXPECT_EQ(poles[0], 0.9);
    EXPECT_EQ(zeroMask, 1);
    EXPECT_EQ(poleMask, 0);
    int32_t negative = -2;
    polesZerosPairs(zeros.data(), zeroMask, negative, poles.data(), poleMask, poleCount);
    EXPECT_EQ(negative, -2);
    EXPECT_EQ(zeros[0], 0.1);
}

struct SosCase {
    const char* name;
    std::vector<double> roots;
    int32_t mask;
    double gain;
    int32_t order, sectionCount;
    std::vector<double> sections;
};

class RootsToSections : public ::testing::TestWithParam<SosCase> {};

TEST_P(RootsToSections, WritesListedSections) {
    const SosCase& c = GetParam();
    std::vector<double> sections(3 * c.sectionCount, -99.0);
    roots2sos(sections.data(), c.roots.data(), c.mask, c.gain, c.order, c.sectionCount);
    ASSERT_EQ(sections.size(), c.sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_NEAR(sections[i], c.sections[i], 1e-14) << c.name << " value " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listed, RootsToSections,
    ::testing::Values(
        SosCase{"pair, negative gain", {0.5, 0.5}, 1, -8.0, 2, 3, {-1, 2, -2, 2, 0, 0, 2, 0, 0}},
        SosCase{"odd order", {0.5, 0.25, 0.1}, 0, 1.0, 3, 2, {0.125, -0.75, 1, -0.1, 1, 0}},
        SosCase{"fewer sections than slots", {0.5, 0.25, 0.1, 0.2}, 0, 4.0, 4, 1, {0.5, -3, 4}},
        SosCase{"no roots", {}, 0, 9.0, 0, 2, {3, 0, 0, 3, 0, 0}},
        SosCase{"negative order", {}, 0, -1.0, -1, 1, {-1, 0, 0}}));

TEST(RootsToSections, NoSectionsWritesNothing) {
    double sections[3] = {5, 5, 5};
    const double roots[2] = {0.1, 0.2};
    roots2sos(sections, roots, 0, 2.0, 2, 0);
    roots2sos(sections, roots, 0, 2.0, 2, -4);
    EXPECT_EQ(sections[0], 5.0);
    EXPECT_EQ(sections[2], 5.0);
}

TEST(RootsToSections, ProductIsGainTimesTheRootFactors) {
    // Roots 0.9 +- 0.3i, -0.5, 0.2, 0.7 (order 5), gain -3, four sections.
    const double roots[] = {0.9, 0.3, -0.5, 0.2, 0.7};
    double sections[12];
    roots2sos(sections, roots, 1, -3.0, 5, 4);
    Poly expected{-3.0};
    expected = dsptest::multiply(expected, {0.9 * 0.9 + 0.3 * 0.3, -1.8, 1.0});
    expected = dsptest::multiply(expected, {0.5, 1.0});
    expected = dsptest::multiply(expected, {-0.2, 1.0});
    expected = dsptest::multiply(expected, {-0.7, 1.0});
    dsptest::expectPolyNear(dsptest::productOfSections(sections, 4), expected, 1e-12);
}

TEST(RootsToSections, MoreSlotsThanMaskBitsAreReal) {
    // 70 roots in 35 sections with every mask bit set: slots 32 to 34 lie past
    // the mask and hold real roots.
    std::vector<double> roots(70);
    Poly expected{1.0};
    for (int i = 0; i < 70; ++i) {
        roots[i] = (i % 2 == 0 ? 0.5 : -0.5) * (1.0 - i / 100.0);
        if (i >= 64) {
            expected = dsptest::multiply(expected, {-roots[i], 1.0});
        }
    }
    std::vector<double> sections(3 * 35);
    roots2sos(sections.data(), roots.data(), -1, 1.0, 70, 35);
    dsptest::expectPolyNear(dsptest::productOfSections(sections.data() + 3 * 32, 3), expected,
                            1e-14);
}

struct DirectCase {
    const char* name;
    Poly numerator, denominator;
    int32_t order, sectionCount;
    std::vector<double> numeratorSections, denominatorSections;
};

class DirectToSections : public ::testing::TestWithParam<DirectCase> {};

TEST_P(DirectToSections, WritesListedSections) {
    const DirectCase& c = GetParam();
    std::vector<double> num(3 * c.sectionCount), den(3 * c.sectionCount);
    direct2sos(num.data(), den.data(), c.numerator.data(), c.denominator.data(), c.order,
               c.sectionCount);
    for (std::size_t i = 0; i < num.size(); ++i) {
        EXPECT_NEAR(num[i], c.numeratorSections[i], 1e-12) << c.name << " numerator " << i;
        EXPECT_NEAR(den[i], c.denominatorSections[i], 1e-12) << c.name << " denominator " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listed, DirectToSections,
    ::testing::Values(
        DirectCase{"one section", {1, 2, 1}, {0.5, -1, 1}, 2, 1, {1, 2, 1}, {0.5, -1, 1}},
        DirectCase{"extra sections",
                   {1, 2, 1},
                   {0.5, -1, 1},
                   2,
                   3,
                   {1, 2, 1, 1, 0, 0, 1, 0, 0},
                   {0.5, -1, 1, 1, 0, 0, 1, 0, 0}},
        DirectCase{
            "leading zeros trimmed", {2, -1, 0}, {0.5, -1, 1}, 2, 1, {2, -1, 0}, {0.5, -1, 1}},
        DirectCase{"no roots found",
                   {1, 0, 0, 0, 0, 0, 1},
                   {1, 0, 0, 0, 0, 0, 2},
                   6,
                   2,
                   {1, 0, 0, 1, 0, 0},
                   {1, 0, 0, 1, 0, 0}}));

TEST(DirectToSections, FourthOrderCascadeRebuildsBothPolynomials) {
    // Zeros 0.9 +- 0.4i and -0.6, -0.2; poles 0.7 +- 0.5i and 0.3 +- 0.2i.
    Poly numerator = dsptest::multiply({0.97, -1.8, 1.0}, {0.12, 0.8, 1.0});
    numerator = dsptest::multiply(numerator, {2.0});
    Poly denominator = dsptest::multiply({0.74, -1.4, 1.0}, {0.13, -0.6, 1.0});
    double num[6], den[6];
    direct2sos(num, den, numerator.data(), denominator.data(), 4, 2);
    dsptest::expectPolyNear(dsptest::productOfSections(num, 2), numerator, 1e-10);
    dsptest::expectPolyNear(dsptest::productOfSections(den, 2), denominator, 1e-10);
    // Stage 0 holds the pole pair with the larger real part, with its nearest
    // zeros (the complex pair); stage 1 the other poles with the real zeros.
    EXPECT_NEAR(den[1], -1.4, 1e-10);
    EXPECT_NEAR(num[1] / num[2], -1.8, 1e-10);
    EXPECT_NEAR(num[4] / num[5], 0.8, 1e-10);
}

// A finder that knows the roots of the sixth-order test polynomial below.
int32_t sixthOrderFinder(double* roots, const double* coefficients, int32_t order) {
    EXPECT_EQ(order, 6);
    EXPECT_EQ(coefficients[6], 1.0);
    const double known[] = {0.5, 0.5, 0.1, -0.1, 0.3, 0.3};
    for (int i = 0; i < 6; ++i) {
        roots[i] = known[i];
    }
    return 5;  // pairs in slots 0 and 2
}

TEST(DirectToSections, UsesTheRootFinderBeyondDegreeFour) {
    const Poly numerator{1, 0, 0, 0, 0, 0, 1};
    const Poly denominator{1, 0, 0, 0, 0, 0, 1};
    double num[9], den[9];
    direct2sos(num, den, numerator.data(), denominator.data(), 6, 3, sixthOrderFinder);
    Poly expected = dsptest::multiply({0.5, -1.0, 1.0}, {-0.01, 0.0, 1.0});
    expected = dsptest::multiply(expected, {0.18, -0.6, 1.0});
    dsptest::expectPolyNear(dsptest::productOfSections(num, 3), expected, 1e-12);
    dsptest::expectPolyNear(dsptest::productOfSections(den, 3), expected, 1e-12);
}

TEST(DirectToSections, NegativeOrderGivesIdentitySections) {
    const Poly p{1, 2, 3};
    double num[3] = {9, 9, 9}, den[3] = {9, 9, 9};
    direct2sos(num, den, p.data(), p.data(), -1, 1);
    EXPECT_EQ(num[0], 1.0);
    EXPECT_EQ(num[1], 0.0);
    EXPECT_EQ(den[0], 1.0);
    EXPECT_EQ(den[2], 0.0);
}

}  // namespace
