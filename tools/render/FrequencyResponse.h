// Measures a plug-in's frequency response from its impulse response: an
// impulse into every input, the first output recorded, then an FFT.
#pragma once

#include <string>
#include <vector>

#include "Options.h"
#include "PluginInstance.h"

namespace vodrin::render {

// One measured curve, bins 0 .. length / 2 (bin k is k * sampleRate / length Hz).
struct MeasuredResponse {
  std::string label;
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
std::vector<double> recordImpulseResponse(vodrin::host::PluginInstance& plugin, int length, int blockSize,
                                          bool doublePrecision);

// Magnitude and phase of `impulse` (a power-of-two length) with a delay of
// `latency` samples taken out of the phase.
MeasuredResponse spectrumOf(const std::vector<double>& impulse, int latency);

// Loads a fresh instance of `path`, sets `parameters`, and measures it.
// Throws HostError when the plug-in cannot be measured.
MeasuredResponse measurePlugin(const std::string& path, const std::vector<ParameterSetting>& parameters,
                               double sampleRate, int length);

}  // namespace vodrin::render
