// SPDX-License-Identifier: ISC
// Small references shared by the DSP toolbox tests: the response of a
// coefficient set, and polynomial arithmetic on constant-first arrays.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <vector>

namespace dsptest {

constexpr double PI = 3.141592653589793;

// H(e^jw) of { b0, b1, a1, b2, a2 } at frequency f for sample rate `rate`.
inline std::complex<double> response(const double* c, double f, double rate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * PI * f / rate);
    return (c[0] + c[1] * z1 + c[3] * z1 * z1) / (1.0 + c[2] * z1 + c[4] * z1 * z1);
}

inline double magnitude(const double* c, double f, double rate) {
    return std::abs(response(c, f, rate));
}

using Poly = std::vector<double>;  // constant term first

inline Poly multiply(const Poly& a, const Poly& b) {
    Poly out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            out[i + j] += a[i] * b[j];
        }
    }
    return out;
}

// Product of `count` sections (three coefficients each, constant first).
inline Poly productOfSections(const double* sections, int count) {
    Poly out{1.0};
    for (int i = 0; i < count; ++i) {
        out = multiply(out, Poly{sections[3 * i], sections[3 * i + 1], sections[3 * i + 2]});
    }
    return out;
}

// Expects equal coefficients within tolerance, a missing one counting as 0.
inline void expectPolyNear(const Poly& actual, const Poly& expected, double tolerance) {
    const std::size_t n = actual.size() > expected.size() ? actual.size() : expected.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double a = i < actual.size() ? actual[i] : 0.0;
        const double e = i < expected.size() ? expected[i] : 0.0;
        EXPECT_NEAR(a, e, tolerance) << "coefficient " << i;
    }
}

inline std::complex<double> evaluate(const Poly& p, std::complex<double> x) {
    std::complex<double> sum = 0.0;
    for (std::size_t i = p.size(); i-- > 0;) {
        sum = sum * x + p[i];
    }
    return sum;
}

}  // namespace dsptest
