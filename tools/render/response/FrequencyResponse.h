// SPDX-License-Identifier: ISC
// Measures a plug-in's frequency response from its impulse response: an
// impulse into every input, the first output recorded, then an FFT.
#pragma once

#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "PluginLocator.h"
#include "PluginOptions.h"

namespace vodrin::render {

// One measured curve, bins 0 .. length / 2 (bin k is k * sampleRate / length Hz).
struct MeasuredResponse {
    std::string label;   // the setting as given (the CSV's column names)
    std::string legend;  // the setting in the plug-in's words (the plot's legend)
    std::vector<double> magnitudeDb;
    std::vector<double> phaseDegrees;  // the reported latency taken out, in (-180, 180]
    int latency = 0;
    bool doublePrecision = false;
};

// Lowest level written for a bin of exactly zero, so files hold no -inf.
constexpr double kSilenceDb = -300.0;

// The first output's answer to a unit impulse at frame 0 fed to every input,
// `length` frames long, processed in the precision asked for. The plug-in
// must be prepared, with that precision chosen, first.
std::vector<double> recordImpulseResponse(vodrin::host::HostedPlugin& plugin, int length,
                                          int blockSize, bool doublePrecision);

// Magnitude and phase of `impulse` (a power-of-two length) with a delay of
// `latency` samples taken out of the phase.
MeasuredResponse spectrumOf(const std::vector<double>& impulse, int latency);

// Loads a fresh instance of `path`, sets the `base` parameters and then the
// curve's own, and measures it. The label says the curve's settings in the
// plug-in's words ("EQ Gain 6.0 dB"), or "defaults" when it has none. Throws
// HostError when the plug-in cannot be measured, UsageError for a parameter
// it does not have.
MeasuredResponse measurePlugin(const vodrin::host::PluginLocation& location,
                               const PluginOptions& base,
                               const std::vector<ParameterSetting>& curve, double sampleRate,
                               int length);

}  // namespace vodrin::render
