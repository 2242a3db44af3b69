// SPDX-License-Identifier: ISC
#include "FilterResponse.h"

#include <cmath>
#include <complex>

#include "FilterDesign.h"
#include "QNHelpersDSP.h"
#include "VodrinFilter.h"

namespace {

// Predicts the filter's gain at a given frequency by evaluating its transfer functions on the unit
// circle. A running effect's parameters are first copied into plain settings, which the
// constructor turns into coefficients. magnitudeDb reads only those stored values, so one object
// serves many frequencies, but a changed setting needs a new object.
constexpr double TWO_PI = 6.283185307179586;

using Complex = std::complex<double>;

}  // namespace

FilterResponseSettings readFilterResponseSettings(QNEffect& effect) {
    FilterResponseSettings settings;
    settings.rate = static_cast<double>(effect.getSampleRate());
    settings.eqGain = effect.getParameter(VodrinFilter::PARAMETER_EQ_GAIN);
    settings.eqFreq = effect.getParameter(VodrinFilter::PARAMETER_EQ_FREQ);
    settings.times10 = effect.getParameterStep(VodrinFilter::PARAMETER_EQ_FREQ_X10) != 0;
    // Either switch alone makes the response flat: "Active" off or the host's bypass on.
    settings.wet =
        effect.getParameterStep(VodrinFilter::PARAMETER_ACTIVE) != 0 && !effect.getBypass();
    return settings;
}

FilterResponse::FilterResponse(const FilterResponseSettings& settings)
    : wet(settings.wet), rate(settings.rate) {
    const int32_t factor = FilterDesign::chooseOversampling(rate);
    oversampledRate = static_cast<double>(factor) * rate;
    gain = FilterDesign::tiltGain(settings.eqGain);
    const double corner =
        FilterDesign::allPassCorner(FilterDesign::eqFrequency(settings.eqFreq), settings.times10);
    double coefficients[5] = {};
    QNHelpers::preset2biquad(coefficients, oversampledRate, QNHelpers::PRESET_ALLPASS1, corner, 1.0,
                             1.0);
    b0 = coefficients[0];
    b1 = coefficients[1];
    a1 = coefficients[2];
    preFilter = QNHelpers::onePoleLP(rate, FilterDesign::PRE_FILTER_CORNER);
}

double FilterResponse::magnitudeDb(double frequency) const {
    // Written as a negation so that a NaN rate also returns here, before the divisions by the
    // rates.
    if (!wet || !(rate > 0.0)) return 0.0;
    // The tilt at the oversampled rate: 1 - g (b0 + b1 z^-1) / (1 + a1 z^-1).
    const Complex zOver = std::polar(1.0, -TWO_PI * frequency / oversampledRate);
    const Complex allPass = (b0 + b1 * zOver) / (1.0 + a1 * zOver);
    // A gain of 0 leaves exactly 1, so only the input low-pass shapes the result.
    const Complex tilt = 1.0 - gain * allPass;
    // The input low-pass at the host rate: s += a (x - s), so a / (1 - (1 - a) z^-1).
    const Complex zHost = std::polar(1.0, -TWO_PI * frequency / rate);
    const Complex pre = preFilter / (1.0 - (1.0 - preFilter) * zHost);
    const double magnitude = std::abs(tilt * pre);
    // The floor keeps zero out of the logarithm; the lowest answer is 20 * -12 = -240 dB.
    return 20.0 * std::log10(magnitude > 1e-12 ? magnitude : 1e-12);
}
