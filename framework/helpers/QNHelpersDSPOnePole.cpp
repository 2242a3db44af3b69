// SPDX-License-Identifier: ISC
// Coefficients of one-pole smoothers and low-passes y = y + a (x - y).
#include "QNHelpersDSP.h"
#include "QNHelpersDSPConstants.h"

#include <cmath>

namespace QNHelpers {

double onePoleRC(double sampleRate, double time, double factor) {
    if (time > dsp::TINY) {
        return 1.0 - std::exp((-factor) / (time * sampleRate));
    }
    return 1.0;  // no time (or NaN): follow the input at once
}

double onePoleLP(double sampleRate, double frequency) {
    const double w = (dsp::TWO_PI * frequency) / sampleRate;
    if (w > dsp::PI) {
        // Above half the sample rate: continue the curve smoothly towards 1.
        const double v = dsp::PI / w;
        const double r = 1.0 / std::sqrt(v * v + 1.0);
        return (r + r) / (r + 1.0);
    }
    const double c = std::cos(w);
    return std::sqrt((c * (-4.0) + 3.0) + c * c) + (c - 1.0);
}

}  // namespace QNHelpers
