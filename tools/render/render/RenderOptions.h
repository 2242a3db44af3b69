// SPDX-License-Identifier: ISC
// The command line of vodrin-render render (also run when no command is
// named): the plug-in options, an input file and where the result goes.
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
    bool help = false;
    std::vector<std::string> positional;
};

constexpr int kMaxBlockSize = 65536;
constexpr double kMaxGainDb = 96.0;

// Every option render takes, with its help.
const OptionTable& renderOptionTable();

// Parses argv[1..argc-1]. Throws UsageError naming the offending argument.
RenderOptions parseRenderOptions(int argc, char** argv);

}  // namespace vodrin::render
