// SPDX-License-Identifier: ISC
// Times a plug-in's processing on generated audio: noise into the chosen
// inputs, block after block, the wall-clock time of each repeat over the
// frames it processed. The input blocks are made beforehand, so the time is
// the plug-in's own plus one call per block.
#pragma once

#include <cstdint>
#include <vector>

#include "HostedPlugin.h"

namespace vodrin::render {

struct BenchSettings {
    double sampleRate = 44100.0;
    int blockSize = 512;
    int channels = 1;       // plug-in inputs fed with noise, the others silence
    double seconds = 10.0;  // of audio per repeat
    int repeats = 5;
    bool doublePrecision = false;
    double warmUpSeconds = 0.5;  // processed untimed first
};

struct BenchResult {
    int64_t framesPerRepeat = 0;
    int64_t blocksPerRepeat = 0;
    std::vector<double> nsPerFrame;  // one per repeat, in order
};

// The plug-in must be prepared with the settings' rate and block size and
// switched to their precision. Throws HostError when processing fails.
BenchResult runBenchmark(vodrin::host::HostedPlugin& plugin, const BenchSettings& settings);

// The middle value (the mean of the two middle ones for an even count).
double medianOf(std::vector<double> values);

// How many times faster than real time: seconds of audio per second of work.
double realtimeFactor(double nsPerFrame, double sampleRate);

}  // namespace vodrin::render
