// SPDX-License-Identifier: ISC
// The command line of info, params and chunk: the plug-in (positional or
// -p), its parameters and chunks, and the rate and block size it is
// prepared with.
#pragma once

#include <string>

#include "PluginOptions.h"

namespace vodrin::render {

struct InspectOptions {
    PluginOptions plugin;
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool help = false;
};

// Every option info, params and chunk take, with its help.
const OptionTable& inspectOptionTable();

// Throws UsageError naming the offending argument.
InspectOptions parseInspectOptions(int argc, char** argv);

}  // namespace vodrin::render
