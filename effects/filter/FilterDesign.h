// SPDX-License-Identifier: ISC
// The set-up steps shared by the filter and by anything that needs its
// response (the editor's curve): the oversampling factor, the tilt gain and
// the all-pass corner from the parameters, and the input low-pass corner.
#pragma once

#include <cstdint>

namespace FilterDesign {

// Corner of the gentle input low-pass, Hz.
constexpr double PRE_FILTER_CORNER = 33000.0;

// 4 below 50 kHz, 2 below 100 kHz, else (also for a rate that is not a
// number) 1.
int32_t chooseOversampling(double rate);

// The tilt gain g for an "EQ Gain" value.
double tiltGain(float eqGain);

// The "EQ Freq" table value in Hz for a parameter value.
double eqFrequency(float eqFreq);

// The all-pass corner in Hz for an "EQ Freq" table value (about 1.54 x),
// ten times that with "EQ Freq x10" on.
double allPassCorner(double frequency, bool times10);

}  // namespace FilterDesign
