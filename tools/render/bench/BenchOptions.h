// SPDX-License-Identifier: ISC
// The command line of vodrin-render bench.
#pragma once

#include "PluginOptions.h"

namespace vodrin::render {

struct BenchOptions {
    PluginOptions plugin;
    double sampleRate = 44100.0;
    int blockSize = 512;
    int channels = 0;       // inputs fed with noise; 0: all of them
    double seconds = 10.0;  // of audio per repeat
    int repeats = 5;
    bool doublePrecision = false;
    bool help = false;
};

constexpr double kMinBenchSeconds = 0.01;
constexpr double kMaxBenchSeconds = 3600.0;
constexpr int kMaxBenchRepeats = 1000;

// Every option it takes, with its help.
const OptionTable& benchOptionTable();

// Throws UsageError naming the offending argument.
BenchOptions parseBenchOptions(int argc, char** argv);

}  // namespace vodrin::render
