// SPDX-License-Identifier: ISC
// Second-order sections: pairing zeros with poles, building sections from
// roots, and factoring a rational function into a cascade.
#include "QNHelpersDSP.h"

#include <cmath>
#include <utility>

namespace QNHelpers {

namespace {

constexpr int32_t MAX_PAIRS = MAX_ROOTS / 2;

struct Pair {
    double re;
    double im;
};

// One side (zeros or poles) split into its real roots and its complex pairs,
// each list in root order.
struct RootLists {
    double real[MAX_ROOTS];
    int32_t realCount = 0;
    Pair pair[MAX_PAIRS];
    int32_t pairCount = 0;
};

// Slots past the 32 bits of a mask hold real roots.
bool isPairSlot(int32_t mask, int32_t slot) {
    return slot >= 0 && slot < 32 && ((static_cast<uint32_t>(mask) >> slot) & 1u) != 0;
}

// Entry i belongs to mask bit i/2. A set bit whose pair would run past the
// count cannot be a pair and is read as a real root.
void splitRoots(RootLists& lists, const double* roots, int32_t mask, int32_t count) {
    int32_t i = 0;
    while (i < count) {
        if (isPairSlot(mask, i / 2) && i + 1 < count) {
            lists.pair[lists.pairCount++] = Pair{roots[i], roots[i + 1]};
            i += 2;
        } else {
            lists.real[lists.realCount++] = roots[i];
            i += 1;
        }
    }
}

double squaredDistance(double a, double b) {
    const double d = a - b;
    return d * d;
}

double squaredDistance(const Pair& a, const Pair& b) {
    const double dr = a.re - b.re;
    const double di = a.im - b.im;
    return dr * dr + di * di;
}

// Greedy nearest matching: position i of the shorter list A and of B end up
// holding the closest pair among the entries not yet matched. The first
// candidate found wins ties.
template <typename T>
void matchNearest(T* a, int32_t aCount, T* b, int32_t bCount) {
    for (int32_t i = 0; i < aCount; ++i) {
        int32_t bestJ = i;
        int32_t bestK = i;
        double best = squaredDistance(a[i], b[i]);
        for (int32_t j = i; j < aCount; ++j) {
            for (int32_t k = i; k < bCount; ++k) {
                const double d = squaredDistance(a[j], b[k]);
                if (d < best) {
                    best = d;
                    bestJ = j;
                    bestK = k;
                }
            }
        }
        std::swap(a[i], a[bestJ]);
        std::swap(b[i], b[bestK]);
    }
}

// Zeros are A when both lists are equally long.
template <typename T>
void matchShorterWithLonger(T* zeros, int32_t zeroCount, T* poles, int32_t poleCount) {
    if (poleCount < zeroCount) {
        matchNearest(poles, poleCount, zeros, zeroCount);
    } else {
        matchNearest(zeros, zeroCount, poles, poleCount);
    }
}

// Orders the matched real pairs by their pole, largest first (first on ties).
void sortMatchedByPole(double* zeros, double* poles, int32_t matched) {
    for (int32_t i = 0; i < matched; ++i) {
        int32_t largest = i;
        for (int32_t j = i + 1; j < matched; ++j) {
            if (poles[j] > poles[largest]) {
                largest = j;
            }
        }
        std::swap(poles[i], poles[largest]);
        std::swap(zeros[i], zeros[largest]);
    }
}

// Writes a side back: its pairs, then (on the side with fewer pairs) its last
// real roots to fill the pair slots it lacks, then its other real roots in
// order. Exactly the side's own roots are written, so nothing past its count.
// Answers the side's new mask.
int32_t rebuildRoots(double* roots, const RootLists& lists, int32_t pairSlots) {
    int32_t e = 0;
    for (int32_t p = 0; p < lists.pairCount; ++p) {
        roots[e++] = lists.pair[p].re;
        roots[e++] = lists.pair[p].im;
    }
    int32_t fill = 2 * (pairSlots - lists.pairCount);
    if (fill > lists.realCount) {
        fill = lists.realCount;  // too few real roots: place all there are
    }
    const int32_t rest = lists.realCount - fill;
    for (int32_t r = rest; r < lists.realCount; ++r) {
        roots[e++] = lists.real[r];
    }
    for (int32_t r = 0; r < rest; ++r) {
        roots[e++] = lists.real[r];
    }
    return (1 << lists.pairCount) - 1;
}

// Sort key of a pole slot: the real part of a pair, else the mean of its roots.
double slotKey(const double* poles, int32_t poleMask, int32_t slot) {
    if (isPairSlot(poleMask, slot)) {
        return poles[2 * slot];
    }
    return (poles[2 * slot] + poles[2 * slot + 1]) / 2.0;
}

void swapSlots(double* roots, int32_t a, int32_t b) {
    std::swap(roots[2 * a], roots[2 * b]);
    std::swap(roots[2 * a + 1], roots[2 * b + 1]);
}

int32_t swapBits(int32_t mask, int32_t a, int32_t b) {
    const int32_t bitA = (mask >> a) & 1;
    const int32_t bitB = (mask >> b) & 1;
    if (bitA != bitB) {
        mask ^= (1 << a) | (1 << b);
    }
    return mask;
}

// Orders the first `slots` slots of both arrays by pole key, largest first.
void orderSlots(double* zeros, int32_t& zeroMask, double* poles, int32_t& poleMask, int32_t slots) {
    for (int32_t s = 0; s < slots; ++s) {
        int32_t chosen = s;
        double best = slotKey(poles, poleMask, s);
        for (int32_t c = s + 1; c < slots; ++c) {
            const double key = slotKey(poles, poleMask, c);
            if (key > best) {
                best = key;
                chosen = c;
            }
        }
        swapSlots(zeros, s, chosen);
        swapSlots(poles, s, chosen);
        zeroMask = swapBits(zeroMask, s, chosen);
        poleMask = swapBits(poleMask, s, chosen);
    }
}

void writeIdentitySections(double* sections, int32_t sectionCount) {
    for (int32_t i = 0; i < sectionCount; ++i) {
        sections[3 * i] = 1.0;
        sections[3 * i + 1] = 0.0;
        sections[3 * i + 2] = 0.0;
    }
}

// Whether poly2roots fills the roots of a polynomial of trimmed degree n.
bool rootsFound(int32_t n, RootFinder rootFinder) {
    if (n < 0) {
        return false;
    }
    return rootFinder != nullptr ? n <= MAX_ROOTS : n <= 4;
}

}  // namespace

void polesZerosPairs(double* zeros, int32_t& zeroMask, int32_t& zeroCount, double* poles,
                     int32_t& poleMask, int32_t& poleCount) {
    if (zeroCount < 0 || zeroCount > MAX_ROOTS || poleCount < 0 || poleCount > MAX_ROOTS) {
        return;  // beyond the working arrays: leave both sides as they are
    }

    RootLists z;
    RootLists p;
    splitRoots(z, zeros, zeroMask, zeroCount);
    splitRoots(p, poles, poleMask, poleCount);

    matchShorterWithLonger(z.real, z.realCount, p.real, p.realCount);
    matchShorterWithLonger(z.pair, z.pairCount, p.pair, p.pairCount);
    const int32_t matchedReals = z.realCount < p.realCount ? z.realCount : p.realCount;
    sortMatchedByPole(z.real, p.real, matchedReals);

    const int32_t pairSlots = z.pairCount > p.pairCount ? z.pairCount : p.pairCount;
    int32_t newZeroMask = rebuildRoots(zeros, z, pairSlots);
    int32_t newPoleMask = rebuildRoots(poles, p, pairSlots);

    const int32_t slots = (zeroCount < poleCount ? zeroCount : poleCount) / 2;
    orderSlots(zeros, newZeroMask, poles, newPoleMask, slots);

    zeroMask = newZeroMask;
    poleMask = newPoleMask;
}

void roots2sos(double* sections, const double* roots, int32_t mask, double totalGain, int32_t order,
               int32_t sectionCount) {
    if (sectionCount <= 0) {
        return;
    }
    // Spread the gain's magnitude evenly; its sign goes to section 0 below.
    const double g = std::pow(std::fabs(totalGain), 1.0 / sectionCount);

    int32_t i = 0;
    for (; i < order / 2 && i < sectionCount; ++i) {
        double* section = sections + 3 * i;
        const double first = roots[2 * i];
        const double second = roots[2 * i + 1];
        if (isPairSlot(mask, i)) {
            section[0] = (first * first + second * second) * g;
            section[1] = (-2.0 * first) * g;
        } else {
            section[0] = (first * second) * g;
            section[1] = (-(first + second)) * g;
        }
        section[2] = g;
    }
    if (order % 2 == 1 && i < sectionCount) {
        // The lone real root of an odd order: a first-order section.
        double* section = sections + 3 * i;
        section[0] = (-roots[2 * i]) * g;
        section[1] = g;
        section[2] = 0.0;
        ++i;
    }
    for (; i < sectionCount; ++i) {
        double* section = sections + 3 * i;
        section[0] = g;
        section[1] = 0.0;
        section[2] = 0.0;
    }
    if (totalGain < 0.0) {
        sections[0] = -sections[0];
        sections[1] = -sections[1];
        sections[2] = -sections[2];
    }
}

void direct2sos(double* numeratorSections, double* denominatorSections, const double* numerator,
                const double* denominator, int32_t order, int32_t sectionCount,
                RootFinder rootFinder) {
    if (sectionCount <= 0) {
        return;
    }

    double zeros[MAX_ROOTS];
    double poles[MAX_ROOTS];
    int32_t zeroCount = order;
    int32_t poleCount = order;
    int32_t zeroMask = 0;
    int32_t poleMask = 0;
    if (order >= 0) {
        zeroMask = poly2roots(zeros, numerator, zeroCount, rootFinder);
        poleMask = poly2roots(poles, denominator, poleCount, rootFinder);
    }
    if (!rootsFound(zeroCount, rootFinder) || !rootsFound(poleCount, rootFinder)) {
        // No roots to build from: pass the signal unchanged.
        writeIdentitySections(numeratorSections, sectionCount);
        writeIdentitySections(denominatorSections, sectionCount);
        return;
    }

    polesZerosPairs(zeros, zeroMask, zeroCount, poles, poleMask, poleCount);

    // Each side's leading coefficient carries its gain.
    roots2sos(numeratorSections, zeros, zeroMask, numerator[zeroCount], zeroCount, sectionCount);
    roots2sos(denominatorSections, poles, poleMask, denominator[poleCount], poleCount,
              sectionCount);
}

}  // namespace QNHelpers
