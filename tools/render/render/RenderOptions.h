// SPDX-License-Identifier: ISC
// The command lines of vodrin-render render (also run when no command is
// named) and vodrin-render demo: the plug-in options, an input file (render
// only) and where the result goes, in which sample format.
#pragma once

#include <string>
#include <vector>

#include "PluginOptions.h"
#include "UsageError.h"

namespace vodrin::render {

struct RenderOptions {
    PluginOptions plugin;
    std::string output;
    std::string format;  // --format; empty: the output's extension decides
    int blockSize = 512;
    double sampleRate = 44100.0;  // the demo's rate
    bool sampleRateGiven = false;
    bool doublePrecision = false;
    bool compensateLatency = false;
    bool allowTruncated = false;
    bool refuseNonFinite = false;  // fail on NaN or infinity instead of writing silence
    double gainDb = 0.0;
    bool normalize = false;  // --normalize: scale the output so its peak is normalizeDb
    double normalizeDb = 0.0;
    bool splitChannels = false;  // one plug-in instance per file channel
    int bits = 0;                // --bits: 16, 24 or 32; 0 keeps the input's format
    bool floatSamples = false;   // --float: floating-point samples (32 bits unless --bits 64)
    Verbosity verbosity = Verbosity::normal;
    bool help = false;
    std::vector<std::string> positional;
};

constexpr int kMaxBlockSize = 65536;
constexpr double kMaxGainDb = 96.0;

// Every option render takes, with its help.
const OptionTable& renderOptionTable();
// Every option demo takes: render's but for those about an input file.
const OptionTable& demoOptionTable();

// Parses argv[1..argc-1] against `table`. Throws UsageError naming the
// offending argument.
RenderOptions parseRenderOptions(int argc, char** argv,
                                 const OptionTable& table = renderOptionTable());

}  // namespace vodrin::render
