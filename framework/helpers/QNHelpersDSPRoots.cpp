// SPDX-License-Identifier: ISC
// Closed-form roots of monic polynomials of degree 2 to 4, and the dispatcher
// that trims and normalises a polynomial before finding its roots.
#include "QNHelpersDSP.h"
#include "QNHelpersDSPConstants.h"

#include <cmath>

namespace QNHelpers {

namespace {

// Real cube root with the sign of the value.
double signedCubeRoot(double value) {
    const double magnitude = std::pow(std::fabs(value), 1.0 / 3.0);
    return value < 0.0 ? -magnitude : magnitude;
}

// Writes the roots of z^2 (one value of the biquadratic's z) into one slot:
// z < 0 gives the pair +-i sqrt(-z) and answers 1, else +-sqrt(z) and 0.
int32_t squareRootsOf(double* slot, double z) {
    if (z < 0.0) {
        slot[0] = 0.0;
        slot[1] = std::sqrt(-z);
        return 1;
    }
    slot[0] = std::sqrt(z);
    slot[1] = -std::sqrt(z);
    return 0;
}

// x^4 + c2 x^2 + c0, solved as a quadratic in z = x^2.
int32_t biquadraticRoots(double* roots, double c0, double c2) {
    double z[2];
    if (quadraticRoots(z, c0, c2) != 0) {
        // z = re +- i im: the four roots are +-a +- i b.
        const double re = z[0];
        const double im = z[1];
        const double M = std::sqrt(re * re + im * im);
        const double a = std::sqrt((re + M) / 2.0);
        const double b = std::sqrt((M - re) / 2.0);
        roots[0] = a;
        roots[1] = b;
        roots[2] = -a;
        roots[3] = b;
        return 3;
    }
    const int32_t mask0 = squareRootsOf(roots, z[0]);
    const int32_t mask1 = squareRootsOf(roots + 2, z[1]);
    return mask0 + 2 * mask1;
}

// For x^4 + c2 x^2 + c0 the resolvent cubic is (y - c2/2)(y^2 - c0); its
// largest root gives R > 0 exactly when sqrt(c0) is that root.
bool evenSplitsWithPositiveR(double c0, double c2) {
    return c0 >= 0.0 && std::sqrt(c0) > c2 / 2.0;
}

}  // namespace

int32_t quadraticRoots(double* roots, double c0, double c1) {
    const double d = (c1 * c1) * 0.25 - c0;
    const double m = -0.5 * c1;
    if (d >= 0.0 || std::isnan(d)) {
        roots[0] = m - std::sqrt(d);
        roots[1] = m + std::sqrt(d);
        return 0;
    }
    roots[0] = m;
    roots[1] = std::sqrt(-d);
    return 1;
}

int32_t cubicRoots(double* roots, double c0, double c1, double c2) {
    // Depress with x = t - c2/3: t^3 + p t + q.
    const double p = c1 - (c2 * c2) / 3.0;
    const double q = ((2.0 * c2 * c2 * c2) / 27.0 - (c1 * c2) / 3.0) + c0;
    const double halfQ = q / 2.0;
    const double thirdP = p / 3.0;
    const double D = halfQ * halfQ + thirdP * thirdP * thirdP;
    const double s = c2 / 3.0;

    if (D >= 0.0 || std::isnan(D)) {
        // Cardano: one real root and one pair.
        const double A = -halfQ + std::sqrt(D);
        const double B = -halfQ - std::sqrt(D);
        const double u = signedCubeRoot(A);
        const double v = signedCubeRoot(B);
        roots[0] = -0.5 * (u + v) - s;
        roots[1] = ((u - v) * 0.5) * dsp::SQRT_3;
        roots[2] = (u + v) - s;
        return 1;
    }

    // Three real roots, trigonometric form. Mathematically |argument| < 1 here;
    // rounding near a double root can push it just past 1, where acos is NaN.
    const double r = std::sqrt((-4.0 * p) / 3.0);
    double argument = (-halfQ) * std::sqrt(-27.0 / (p * p * p));
    if (argument > 1.0) {
        argument = 1.0;
    } else if (argument < -1.0) {
        argument = -1.0;
    }
    const double phi = std::acos(argument) / 3.0;
    roots[0] = -r * std::cos(phi + dsp::PI_THIRD) - s;
    roots[1] = -r * std::cos(phi - dsp::PI_THIRD) - s;
    roots[2] = r * std::cos(phi) - s;
    return 0;
}

int32_t quarticRoots(double* roots, double c0, double c1, double c2, double c3) {
    // (x + c3/4)^4: all four roots at -c3/4. The test divides by c3, so c3 = 0
    // never passes it and takes the general path.
    if ((8.0 * c2) / c3 - 3.0 * c3 == 0.0 && (16.0 * c1) / c3 - c3 * c3 == 0.0 &&
        (256.0 * c0) / c3 - c3 * c3 * c3 == 0.0) {
        const double root = -c3 / 4.0;
        roots[0] = root;
        roots[1] = root;
        roots[2] = root;
        roots[3] = root;
        return 0;
    }

    // Resolvent cubic y^3 + g y^2 + h y + k, depressed with y = t - g/3; its
    // real (or largest) root lets the quartic split into two quadratics.
    const double g = -c2 / 2.0;
    const double h = (c3 * c1 - 4.0 * c0) / 4.0;
    const double k = (((4.0 * c2) * c0 - c0 * (c3 * c3)) - c1 * c1) / 8.0;
    double scratch[3];
    cubicRoots(scratch, ((2.0 * g * g * g) / 27.0 + k) - (g * h) / 3.0, (3.0 * h - g * g) / 3.0,
               0.0);
    const double y = scratch[2] - g / 3.0;

    const double R = std::sqrt((c3 * c3 + 8.0 * y) - 4.0 * c2);
    const bool even = c3 == 0.0 && c1 == 0.0;
    if (even && !evenSplitsWithPositiveR(c0, c2)) {
        // R is 0 in exact arithmetic; rounding may leave a tiny R whose split
        // would give wrong roots. Solve as a quadratic in x^2 instead.
        return biquadraticRoots(roots, c0, c2);
    }
    if (R > 0.0) {
        const int32_t mask0 = quadraticRoots(roots, y - (c1 - c3 * y) / R, (c3 + R) / 2.0);
        const int32_t mask1 = quadraticRoots(roots + 2, y - (c3 * y - c1) / R, (c3 - R) / 2.0);
        return mask0 + 2 * mask1;
    }
    // No split (R = 0, or NaN for a negative radicand): solved as even in x.
    return biquadraticRoots(roots, c0, c2);
}

int32_t poly2roots(double* roots, const double* coefficients, int32_t& order,
                   RootFinder rootFinder) {
    int32_t n = order;
    while (n > 0 && coefficients[n] == 0.0) {
        --n;
    }
    order = n;
    if (n < 0) {
        return 0;
    }

    const double lead = coefficients[n];
    if (rootFinder != nullptr) {
        if (n > MAX_ROOTS) {
            return 0;  // beyond the scratch array: no roots
        }
        double monic[MAX_ROOTS + 1];
        for (int32_t i = 0; i <= n; ++i) {
            monic[i] = coefficients[i] / lead;
        }
        return rootFinder(roots, monic, n);
    }

    switch (n) {
    case 1:
        roots[0] = (-coefficients[0]) / coefficients[1];
        return 0;
    case 2:
        return quadraticRoots(roots, coefficients[0] / lead, coefficients[1] / lead);
    case 3:
        return cubicRoots(roots, coefficients[0] / lead, coefficients[1] / lead,
                          coefficients[2] / lead);
    case 4:
        return quarticRoots(roots, coefficients[0] / lead, coefficients[1] / lead,
                            coefficients[2] / lead, coefficients[3] / lead);
    default:
        return 0;  // degree 0 has no roots; above 4 needs a root finder
    }
}

}  // namespace QNHelpers
