// SPDX-License-Identifier: ISC
// Window functions evaluated one point at a time, sinc, and the Kaiser design.
#include "QNHelpersDSP.h"
#include "QNHelpersDSPConstants.h"

#include <cmath>

namespace {

// Power series of I0(2h): sum over k of (h^k / k!)^2, stopped once a term adds
// less than 1e-14 of the sum. A term that is not a number, or that has grown
// infinite (the sum can then only stay infinite), also stops it, so that a
// huge argument cannot keep the loop running for ever.
double besselSeries(double h) {
    double term = 1.0;
    double sum = 1.0;
    double k = 1.0;
    for (;;) {
        const double q = h / k;
        term = term * q * q;
        sum = sum + term;
        k = k + 1.0;
        if (!(term >= sum * QNHelpers::dsp::TINY) || std::isinf(term)) {
            break;
        }
    }
    return sum;
}

// True inside the window, false outside it and for NaN n or N.
bool inWindow(double n, double N) {
    return n >= 0.0 && n <= N - 1.0;
}

}  // namespace

double __i0(double x) {
    return besselSeries(0.5 * x);
}

namespace QNHelpers {

double rect(double n, double N) {
    return inWindow(n, N) ? 1.0 : 0.0;
}

double triag(double n, double N) {
    if (!inWindow(n, N)) {
        return 0.0;
    }
    return (2.0 / N) * (N * 0.5 - std::fabs(n + (N - 1.0) * (-0.5)));
}

double hann(double n, double N) {
    if (!inWindow(n, N)) {
        return 0.0;
    }
    return (1.0 - std::cos((n * dsp::TWO_PI) / (N - 1.0))) * 0.5;
}

double hamming(double n, double N) {
    if (!inWindow(n, N)) {
        return 0.0;
    }
    return std::cos((n * dsp::TWO_PI) / (N - 1.0)) * (-0.46164) + 0.53836;
}

double blackman(double n, double N) {
    if (!inWindow(n, N)) {
        return 0.0;
    }
    const double first = std::cos(((n + n) * dsp::PI) / (N - 1.0)) * (-0.5) + 0.42;
    return first + std::cos(((n * 4.0) * dsp::PI) / (N - 1.0)) * 0.08;
}

double kaiser(double n, double N, double beta) {
    if (!inWindow(n, N)) {
        return 0.0;
    }
    const double r = (n + n) / (N - 1.0) - 1.0;
    const double h = (std::sqrt(1.0 - r * r) * beta) * 0.5;
    return besselSeries(h) / besselSeries(0.5 * beta);
}

double kaiserDelta(double N, double beta) {
    // Kaiser's rule read backwards: attenuation from beta, then the width.
    const double attenuation = beta / 0.1102 + 8.7;
    return ((attenuation - 7.95) * dsp::TWO_PI) / ((N - 1.0) * 14.36);
}

double sinc(double x) {
    if (std::fabs(x) >= dsp::TINY || std::isnan(x)) {
        return std::sin(x) / x;
    }
    return 1.0;
}

}  // namespace QNHelpers
