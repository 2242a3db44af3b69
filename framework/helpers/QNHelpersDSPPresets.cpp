// SPDX-License-Identifier: ISC
// Digital first- and second-order sections designed from a preset number.
#include "QNHelpersDSP.h"
#include "QNHelpersDSPConstants.h"

#include <cmath>

namespace QNHelpers {

namespace {

// Numerator and denominator terms of a section before normalising to D0 = 1.
struct SectionTerms {
    double n0 = 0.0, n1 = 0.0, n2 = 0.0;
    double d0 = 1.0, d1 = 0.0, d2 = 0.0;
};

void writeIdentity(double* coefficients) {
    coefficients[0] = 1.0;
    coefficients[1] = 0.0;
    coefficients[2] = 0.0;
    coefficients[3] = 0.0;
    coefficients[4] = 0.0;
}

void writeNormalised(double* coefficients, const SectionTerms& s) {
    coefficients[0] = s.n0 / s.d0;
    coefficients[1] = s.n1 / s.d0;
    coefficients[2] = s.d1 / s.d0;
    coefficients[3] = s.n2 / s.d0;
    coefficients[4] = s.d2 / s.d0;
}

// Gain of the analog first-order low shelf at half the sample rate; the
// first-order shelves match it so that their top end follows the prototype.
double lowShelfGainAtNyquist(double G, double W, double A, double R) {
    const double gw = (G * W) / A;
    const double wa = W / A;
    return std::sqrt(((gw * gw) + (R * R)) / ((R * R) + (wa * wa)));
}

// Bell with gain G at the centre, 1 at 0 Hz and its gain at half the sample
// rate matched to the analog prototype's. w is the corner in rad/sample, t is
// tan(w/2).
SectionTerms peakTerms(double G, double q, double w, double t) {
    double V = (G >= 1.0 || std::isnan(G)) ? G : 1.0 / G;
    V = V + dsp::TINY;  // keeps the formulas finite at unity gain

    const double sV = std::sqrt(V);
    const double Vs = sV * sV;
    const double V2 = V * V;
    const double E1 = V2 - Vs;

    const double T =
        std::tan(((std::sqrt(1.0 / ((q * q) * 4.0) + 1.0) + 1.0 / ((-2.0) * q)) * w) * 0.5);
    const double Wb = std::sqrt((Vs - 1.0) / E1) * (w / q);
    const double p = dsp::PI_SQUARED - w * w;
    const double P2 = p * p;
    const double vw = V * Wb;
    const double Gn =
        std::sqrt(((vw * vw) * dsp::PI_SQUARED + P2) / (P2 + (Wb * Wb) * dsp::PI_SQUARED));

    const double X1 = V2 - Gn * Gn;
    const double X2 = V2 - 1.0;
    const double U = std::sqrt(X1 / X2) * (t * t);
    const double Qv = (U + U) * ((V2 - Gn) - std::sqrt(X1 * X2));

    const double T2 = T * T;
    const double a = T2 - U;
    const double b = Gn * T2 - U;
    const double O = std::sqrt(((Vs * (a * a) - b * b) + Qv * T2) / (E1 * T2));
    const double Nn = std::sqrt(V2 * (O * O) - Qv);

    SectionTerms s;
    if (G > 1.0) {
        s.n0 = (Gn + U) + Nn;
        s.n1 = (-2.0) * (Gn - U);
        s.n2 = (Gn - Nn) + U;
        s.d0 = (1.0 + U) + O;
        s.d1 = (1.0 - U) * (-2.0);
        s.d2 = (1.0 + U) - O;
    } else {
        // A cut is the boost inverted: numerator and denominator change places.
        s.n0 = (U + 1.0) + O;
        s.n1 = (-2.0) * (1.0 - U);
        s.n2 = (U + 1.0) - O;
        s.d0 = (Gn + U) + Nn;
        s.d1 = (Gn - U) * (-2.0);
        s.d2 = (Gn - Nn) + U;
    }
    return s;
}

}  // namespace

void preset2biquad(double* coefficients, double sampleRate, int32_t preset, double frequency,
                   double q, double G) {
    if (preset <= PRESET_NONE || preset > PRESET_PEAK) {
        writeIdentity(coefficients);
        return;
    }

    // Hold the corner at or below 0.95 of half the sample rate.
    const double limit = (sampleRate * 0.95) * 0.5;
    const double fc = (limit < frequency) ? limit : frequency;

    const double W = fc * dsp::TWO_PI;
    const double w = W / sampleRate;

    const double A = std::sqrt(G);
    const double c = std::cos(w);
    const double t = std::tan(0.5 * w);
    const double s = std::sin(w);
    const double alpha = s / (q + q);
    const double beta = (std::sqrt(A) + std::sqrt(A)) * alpha;

    SectionTerms k;
    switch (preset) {
    case PRESET_LOWPASS1:
        k.n0 = G;
        k.n1 = G;
        k.d0 = 1.0 / t + 1.0;
        k.d1 = (-1.0) / t + 1.0;
        break;
    case PRESET_HIGHPASS1:
        k.n0 = G * (1.0 / t);
        k.n1 = G * ((-1.0) / t);
        k.d0 = 1.0 / t + 1.0;
        k.d1 = (-1.0) / t + 1.0;
        break;
    case PRESET_LOWSHELF1: {
        const double R = sampleRate * dsp::PI;
        const double L = lowShelfGainAtNyquist(G, W, A, R);
        const double M = G / L;
        const double P = (M * t) / std::sqrt(M);
        const double Q = t / std::sqrt(M);
        k.n0 = (P + 1.0) * L;
        k.n1 = L * (P - 1.0);
        k.d0 = Q + 1.0;
        k.d1 = Q - 1.0;
        break;
    }
    case PRESET_HIGHSHELF1: {
        const double R = sampleRate * dsp::PI;
        const double L = lowShelfGainAtNyquist(G, W, A, R);
        const double M = G / L;
        const double S = std::sqrt(M) * t;
        k.n0 = S + M;
        k.n1 = S - M;
        k.d0 = S + 1.0;
        k.d1 = S - 1.0;
        break;
    }
    case PRESET_ALLPASS1:
        k.n0 = G * (t - 1.0);
        k.n1 = G * (t + 1.0);
        k.d0 = t + 1.0;
        k.d1 = t - 1.0;
        break;
    case PRESET_LOWPASS2:
        k.n0 = (0.5 * (1.0 - c)) * G;
        k.n1 = (1.0 - c) * G;
        k.n2 = k.n0;
        k.d0 = alpha + 1.0;
        k.d1 = c * (-2.0);
        k.d2 = 1.0 - alpha;
        break;
    case PRESET_HIGHPASS2:
        k.n0 = (0.5 * (c + 1.0)) * G;
        k.n1 = (-(c + 1.0)) * G;
        k.n2 = k.n0;
        k.d0 = alpha + 1.0;
        k.d1 = c * (-2.0);
        k.d2 = 1.0 - alpha;
        break;
    case PRESET_LOWSHELF2: {
        const double ap = A + 1.0;
        const double am = A - 1.0;
        const double X = ap - c * am;
        k.n0 = (X + beta) * A;
        k.n1 = (am - c * ap) * (A + A);
        k.n2 = (X - beta) * A;
        k.d0 = (ap + c * am) + beta;
        k.d1 = (am + c * ap) * (-2.0);
        k.d2 = (ap + c * am) - beta;
        break;
    }
    case PRESET_HIGHSHELF2: {
        const double ap = A + 1.0;
        const double am = A - 1.0;
        const double Y = ap + c * am;
        k.n0 = (Y + beta) * A;
        k.n1 = (am + c * ap) * (A * (-2.0));
        k.n2 = (Y - beta) * A;
        k.d0 = (ap - c * am) + beta;
        k.d1 = (am - c * ap) + (am - c * ap);
        k.d2 = (ap - c * am) - beta;
        break;
    }
    case PRESET_ALLPASS2:
        k.n0 = G * (1.0 - alpha);
        k.n1 = G * (c * (-2.0));
        k.n2 = G * (alpha + 1.0);
        k.d0 = alpha + 1.0;
        k.d1 = c * (-2.0);
        k.d2 = 1.0 - alpha;
        break;
    default:  // PRESET_PEAK; the range was checked above
        k = peakTerms(G, q, w, t);
        break;
    }
    writeNormalised(coefficients, k);
}

}  // namespace QNHelpers
