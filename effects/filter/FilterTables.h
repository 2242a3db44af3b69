// SPDX-License-Identifier: ISC
// The two lookup tables of the filter's set-up and their common lookup.
#pragma once

#include <cstdint>

namespace FilterTables {

constexpr int32_t ENTRIES = 12;

// "EQ Freq" values in Hz.
const double* frequencyTable();

// Tilt gains from -1 to +1, symmetric around an exact 0 in the middle;
// filled once per process on first use, whichever thread comes first.
const double* gainTable();

// Interpolates linearly between neighbouring entries over 11 equal steps of
// the parameter range; the ends give the first and last entries exactly.
double lookUp(const double* table, float parameter);

}  // namespace FilterTables
