// SPDX-License-Identifier: ISC
// How the channels of an audio file meet the plug-in's inputs and outputs.
// The output file always has the input file's channel count:
// - a mono file feeds every plug-in input, and its output is the plug-in's
//   first output (so a stereo effect on a mono file renders its left side);
// - a file with 2..N channels feeds inputs 0..N-1 one to one, further inputs
//   get silence, and file channel c is written from plug-in output c;
// - more file channels than plug-in inputs or outputs is an error, as is a
//   plug-in without inputs or outputs.
#pragma once

#include <string>
#include <vector>

namespace vodrin::render {

struct ChannelMap {
    int fileChannels = 0;
    // Per plug-in input: the file channel it reads, or -1 for silence.
    std::vector<int> inputFromFile;
    // Per file channel: the plug-in output it is written from.
    std::vector<int> fileFromOutput;
    int pluginOutputs = 0;

    // Throws vodrin::host::HostError with a message naming both counts (and
    // ending in `hint` when the file has more channels than the plug-in).
    static ChannelMap make(int fileChannels, int pluginInputs, int pluginOutputs,
                           const std::string& hint = "");
    // One line such as "file 1 -> inputs 0,1; output 0 -> file".
    std::string describe() const;
};

}  // namespace vodrin::render
