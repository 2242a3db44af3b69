// SPDX-License-Identifier: ISC
// The filter's magnitude response, worked out from its settings rather than
// measured: the input low-pass at the host rate times the tilt y - g A(y),
// with A the first-order all-pass at the oversampled rate, designed with the
// same set-up functions the filter uses. The interpolation filter, flat in
// the audio band, is left out; so below 10 kHz this is within a few hundredths
// of a dB of the filter's measured response.
#pragma once

#include "QNEffect.h"

struct FilterResponseSettings {
    double rate = 44100.0;
    float eqGain = 0.5f;
    float eqFreq = 0.5f;
    bool times10 = false;
    // False when "Active" is off: the response is flat.
    bool wet = true;

    bool operator==(const FilterResponseSettings& other) const {
        return rate == other.rate && eqGain == other.eqGain && eqFreq == other.eqFreq &&
               times10 == other.times10 && wet == other.wet;
    }
    bool operator!=(const FilterResponseSettings& other) const { return !(*this == other); }
};

// The settings of a running filter effect, read through its parameters (the
// parameter table is read atomically) and its sample rate.
FilterResponseSettings readFilterResponseSettings(QNEffect& effect);

class FilterResponse {
public:
    explicit FilterResponse(const FilterResponseSettings& settings);

    // Magnitude in dB at a frequency in Hz.
    double magnitudeDb(double frequency) const;

private:
    bool wet;
    double rate;
    double oversampledRate;
    double gain;
    double b0;
    double b1;
    double a1;
    double preFilter;
};
