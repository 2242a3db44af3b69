// SPDX-License-Identifier: ISC
// Analog prototypes: the bilinear transform of an analog section, the analog
// response of a preset, and the parallel form of a digital section.
#include "QNHelpersDSP.h"
#include "QNHelpersDSPConstants.h"

#include <cmath>

namespace QNHelpers {

void analog2biquad(double* coefficients, double sampleRate, double warpFrequency, double ns0,
                   double ns1, double ns2, double ds0, double ds1, double ds2) {
    // The bilinear transform substitutes s = K2 (1 - z^-1) / (1 + z^-1).
    const double K2 = sampleRate + sampleRate;

    // Scale s so that the bilinear transform puts warpFrequency exactly in place.
    double m = 1.0;
    if (warpFrequency > dsp::TINY) {
        // At 48000 Hz with warpFrequency 12000 the tangent is 1, so m = 96000 / 75398.2, about
        // 1.273.
        m = (std::tan((warpFrequency * dsp::PI) / sampleRate) * K2) / (warpFrequency * dsp::TWO_PI);
    }

    // Dividing by m once per power of s equals replacing s by s / m, so ns0 and ds0 stay as they
    // are.
    const double P4 = ns1 / m;
    const double P5 = ns2 / (m * m);
    const double P7 = ds1 / m;
    const double P8 = ds2 / (m * m);

    const double K2sq = K2 * K2;
    const double P7K = P7 * K2;
    const double P8K = K2sq * P8;
    // Constant term of the transformed denominator. The coefficients are divided by it because the
    // set has no place for a0, which must be 1.
    const double D = (P7K + ds0) + P8K;

    if (std::fabs(P5) > 0.0 || std::fabs(P8) > 0.0) {
        const double P4K = P4 * K2;
        const double P5K = P5 * K2sq;
        coefficients[0] = ((ns0 + P4K) + P5K) / D;
        coefficients[1] = ((ns0 - P5K) + (ns0 - P5K)) / D;
        coefficients[2] = ((ds0 - P8K) + (ds0 - P8K)) / D;
        coefficients[3] = (P5K + (ns0 - P4K)) / D;
        coefficients[4] = (P8K + (ds0 - P7K)) / D;
    } else if (std::fabs(P4) > 0.0 || std::fabs(P7) > 0.0) {
        // Multiplied through by 1 + z^-1 only once: the second-order formulas would add a pole and
        // a cancelling zero at z = -1, on the unit circle.
        const double P4K = P4 * K2;
        coefficients[0] = (ns0 + P4K) / D;
        coefficients[1] = (ns0 - P4K) / D;
        coefficients[2] = (ds0 - P7K) / D;
        coefficients[3] = 0.0;
        coefficients[4] = 0.0;
    } else {
        // No frequency dependence: a plain gain.
        coefficients[0] = ns0 / D;
        coefficients[1] = 0.0;
        coefficients[2] = 0.0;
        coefficients[3] = 0.0;
        coefficients[4] = 0.0;
    }
}

void biquadCurve(double* response, double frequency, int32_t preset, double corner, double q,
                 double G) {
    const double r = frequency / corner;
    // This is s squared at s = j r, hence real and not positive.
    const double m = -(r * r);
    const double A = std::sqrt(G);

    double Nr = 1.0, Ni = 0.0, Dr = 1.0, Di = 0.0;
    switch (preset) {
    case PRESET_LOWPASS1:
        Nr = G;
        Di = r;
        break;
    case PRESET_HIGHPASS1:
        Nr = 0.0;
        Ni = r * G;
        Di = r;
        break;
    // (G + A s) / (1 + A s) has magnitude A at the corner: with G = 4 and A = 2 it is sqrt(20) /
    // sqrt(5) = 2.
    case PRESET_LOWSHELF1:
        Nr = G;
        Ni = A * r;
        Di = A * r;
        break;
    case PRESET_HIGHSHELF1:
        Ni = (r / A) * G;
        Di = r / A;
        break;
    case PRESET_ALLPASS1:
        // G (1 - s)/(1 + s), like the digital preset: +G at 0 Hz, -G at the top.
        Nr = G;
        Ni = (-r) * G;
        Di = r;
        break;
    case PRESET_LOWPASS2:
        Nr = G;
        Dr = m + 1.0;
        Di = r / q;
        break;
    case PRESET_HIGHPASS2:
        Nr = m * G;
        Dr = m + 1.0;
        Di = r / q;
        break;
    case PRESET_LOWSHELF2:
        Dr = A * m + 1.0;
        Di = (std::sqrt(A) / q) * r;
        Nr = (m + A) * A;
        Ni = Di * A;
        break;
    case PRESET_HIGHSHELF2:
        Dr = A + m;
        Di = (std::sqrt(A) / q) * r;
        Nr = (A * m + 1.0) * A;
        Ni = Di * A;
        break;
    // The numerator is G times the conjugate of the denominator, so only the phase varies with
    // frequency.
    case PRESET_ALLPASS2:
        Nr = (m + 1.0) * G;
        Ni = ((-r) / q) * G;
        Dr = m + 1.0;
        Di = r / q;
        break;
    // At r = 1 both real parts vanish, leaving (A / q) / (1 / (A q)) = A * A = G.
    case PRESET_PEAK:
        Nr = m + 1.0;
        Ni = (r * A) / q;
        Dr = m + 1.0;
        Di = (r / A) / q;
        break;
    default:  // none, and every number outside the presets
        break;
    }

    // Complex division through the conjugate of the denominator; den is its squared magnitude.
    const double den = Dr * Dr + Di * Di;
    response[0] = (Dr * Nr + Ni * Di) / den;
    response[1] = (Ni * Dr - Nr * Di) / den;
}

double* biquad2parallel(double* coefficients) {
    // H - 1 = (N - D) / D, so a1 and a2 stay. The identity {1, 0, 0, 0, 0} becomes all zeros; a
    // second call would subtract another 1.
    coefficients[0] = coefficients[0] - 1.0;
    coefficients[1] = coefficients[1] - coefficients[2];
    coefficients[3] = coefficients[3] - coefficients[4];
    return coefficients;
}

}  // namespace QNHelpers
