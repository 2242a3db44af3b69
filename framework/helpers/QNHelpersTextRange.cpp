// SPDX-License-Identifier: ISC
// Plain values to and from the normalised parameter range [0, 1].
#include <cmath>

#include "QNHelpersText.h"

namespace QNHelpers {

// Divides the distance from minimum by the width of the range, on logarithms when logarithmic: 200
// in a logarithmic 20 to 2000 gives 2.303 / 4.605 = 0.5.
float float2param(float value, float minimum, float maximum, bool logarithmic) {
    float p;
    if (logarithmic) {
        // A logarithm needs a positive argument, so zero or less answers the bottom of the range.
        if (value <= 0.0f || minimum <= 0.0f || maximum <= 0.0f) return 0.0f;
        const double logValue = std::log(static_cast<double>(value));
        const double logMinimum = std::log(static_cast<double>(minimum));
        const double logMaximum = std::log(static_cast<double>(maximum));
        p = static_cast<float>((logValue - logMinimum) / (logMaximum - logMinimum));
    } else {
        p = (value - minimum) / (maximum - minimum);
    }
    if (p > 1.0f) return 1.0f;
    if (p < 0.0f) return 0.0f;
    return p;
}

float param2float(float parameter, float minimum, float maximum, bool logarithmic) {
    double v;
    if (logarithmic) {
        if (minimum <= 0.0f || maximum <= 0.0f) return minimum;
        const double logMinimum = std::log(static_cast<double>(minimum));
        const double logMaximum = std::log(static_cast<double>(maximum));
        // Inverse of float2param: 0.5 in 20 to 2000 gives exp(0.5 * 4.605 + 2.996), about 200.
        v = std::exp(static_cast<double>(parameter) * (logMaximum - logMinimum) + logMinimum);
    } else {
        v = static_cast<double>((maximum - minimum) * parameter + minimum);
    }
    // Catches a parameter outside [0, 1] as well as a result that exp rounds just past an end.
    if (v > static_cast<double>(maximum)) return maximum;
    if (v < static_cast<double>(minimum)) return minimum;
    return static_cast<float>(v);
}

}  // namespace QNHelpers
