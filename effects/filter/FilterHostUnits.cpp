// SPDX-License-Identifier: ISC
#include "FilterHostUnits.h"

#include <cmath>

#include "FilterTables.h"

namespace FilterHostUnits {

namespace {

double signedDecibels(double gain) {
    const double magnitude = 20.0 * std::log10(1.0 + std::fabs(gain));
    return gain < 0.0 ? -magnitude : magnitude;
}

double gainFromDecibels(double decibels) {
    const double magnitude = std::pow(10.0, std::fabs(decibels) / 20.0) - 1.0;
    return decibels < 0.0 ? -magnitude : magnitude;
}

// The parameter value whose table lookup gives y: the tables rise strictly,
// so one segment holds y and the lookup is linear inside it.
double invertLookUp(const double* table, double y) {
    if (!(y > table[0])) return 0.0;
    if (y >= table[FilterTables::ENTRIES - 1]) return 1.0;
    int32_t i = 0;
    while (i < FilterTables::ENTRIES - 2 && y > table[i + 1]) ++i;
    const double within = (y - table[i]) / (table[i + 1] - table[i]);
    return (static_cast<double>(i) + within) / 11.0;
}

// Of the float nearest the estimate and its two neighbours, the one whose host
// value comes closest to the asked one: so a value read from the host goes
// back to the very float it was made from.
float nearestNormalised(double estimate, double hostValue, double (*toHost)(float)) {
    const float centre = static_cast<float>(estimate);
    const float candidates[3] = {centre, std::nextafter(centre, -1.0f),
                                 std::nextafter(centre, 2.0f)};
    float best = centre;
    double bestDistance = std::fabs(toHost(centre) - hostValue);
    for (float candidate : candidates) {
        if (candidate < 0.0f || candidate > 1.0f) continue;
        const double distance = std::fabs(toHost(candidate) - hostValue);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

double gainToHost(float normalised) {
    return signedDecibels(FilterTables::lookUp(FilterTables::gainTable(), normalised));
}

float gainToNormalised(double decibels) {
    if (std::isnan(decibels)) return 0.5f;
    // The ends as a host's float control holds them count as the ends.
    if (decibels <= static_cast<float>(gainToHost(0.0f))) return 0.0f;
    if (decibels >= static_cast<float>(gainToHost(1.0f))) return 1.0f;
    const double estimate = invertLookUp(FilterTables::gainTable(), gainFromDecibels(decibels));
    return nearestNormalised(estimate, decibels, gainToHost);
}

double frequencyToHost(float normalised) {
    return FilterTables::lookUp(FilterTables::frequencyTable(), normalised);
}

float frequencyToNormalised(double hertz) {
    if (std::isnan(hertz)) return 0.5f;
    if (hertz <= static_cast<float>(frequencyToHost(0.0f))) return 0.0f;
    if (hertz >= static_cast<float>(frequencyToHost(1.0f))) return 1.0f;
    const double estimate = invertLookUp(FilterTables::frequencyTable(), hertz);
    return nearestNormalised(estimate, hertz, frequencyToHost);
}

}  // namespace FilterHostUnits
