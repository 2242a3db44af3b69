// SPDX-License-Identifier: ISC
#include "FilterTables.h"

#include <array>
#include <cmath>

namespace FilterTables {

const double* frequencyTable() {
    static const double TABLE[ENTRIES] = {26, 28, 36, 52, 90, 200, 260, 340, 450, 700, 1300, 2200};
    return TABLE;
}

namespace {

// Entries 6 to 10 lift by 1, 2, 3, 4.5 and 6 dB; entries 1 to 5 are their
// exact negatives, so the middle of the range is exactly flat.
std::array<double, ENTRIES> makeGainTable() {
    std::array<double, ENTRIES> table{};
    const double exponents[5] = {0.05, 0.1, 0.15, 0.225, 0.3};
    table[0] = -1.0;
    table[11] = 1.0;
    for (int32_t k = 0; k < 5; ++k) {
        const double lift = std::pow(10.0, exponents[k]) - 1.0;
        table[6 + k] = lift;
        table[5 - k] = -lift;
    }
    return table;
}

}  // namespace

const double* gainTable() {
    // A function-local static: filled once, concurrent first callers wait.
    static const std::array<double, ENTRIES> TABLE = makeGainTable();
    return TABLE.data();
}

double lookUp(const double* table, float parameter) {
    const double x = static_cast<double>(parameter) * 11.0;
    // Decided before converting: a NaN or a far-out value has no integer.
    if (!(x > -1.0)) return table[0];
    if (x >= 11.0) return table[ENTRIES - 1];
    const int32_t i = static_cast<int32_t>(x);
    return ((table[i + 1] - table[i]) * (x - i)) + table[i];
}

}  // namespace FilterTables
