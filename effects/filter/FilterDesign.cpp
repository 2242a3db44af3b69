// SPDX-License-Identifier: ISC
#include "FilterDesign.h"

#include "FilterTables.h"

namespace FilterDesign {

namespace {

// Maps the "EQ Freq" table value onto the all-pass corner.
constexpr double FREQUENCY_SCALE = 2200.0;
constexpr double CORNER_DIVISOR = 2.9530970943744054e-4;

}  // namespace

// A rate on a bound takes the lower factor: 50000 gives 2, 100000 gives 1.
int32_t chooseOversampling(double rate) {
    if (rate < 50000.0) return 4;
    if (rate < 100000.0) return 2;
    return 1;
}

double tiltGain(float eqGain) {
    return FilterTables::lookUp(FilterTables::gainTable(), eqGain);
}

double eqFrequency(float eqFreq) {
    return FilterTables::lookUp(FilterTables::frequencyTable(), eqFreq);
}

double allPassCorner(double frequency, bool times10) {
    // For 200 Hz this gives about 308 Hz, or 3078 Hz with times10. The steps round one after
    // another, so folding the constants into one factor could change the last bits.
    double corner = (frequency / FREQUENCY_SCALE) / CORNER_DIVISOR;
    if (times10) corner = corner * 10.0;
    return corner;
}

}  // namespace FilterDesign
