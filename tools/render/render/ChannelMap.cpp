// SPDX-License-Identifier: ISC
#include "ChannelMap.h"

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::HostError;

// Decides which file channel each plug-in input reads and which plug-in output each file channel
// is written from. make refuses counts that cannot be matched, then fills both tables, and
// describe prints them as text.
ChannelMap ChannelMap::make(int fileChannels, int pluginInputs, int pluginOutputs,
                            const std::string& hint) {
    const std::string counts = "the file has " + std::to_string(fileChannels) +
                               " channel(s), the plug-in " + std::to_string(pluginInputs) +
                               " input(s) and " + std::to_string(pluginOutputs) + " output(s)";
    if (fileChannels < 1) throw HostError("the file has no audio channels");
    if (pluginInputs < 1) throw HostError("the plug-in takes no audio input (" + counts + ")");
    if (pluginOutputs < 1) throw HostError("the plug-in has no audio output (" + counts + ")");
    // Past these two checks the file's channel count is at most the number of inputs and of
    // outputs, so the indices below stay in range.
    if (fileChannels > pluginInputs) throw HostError("too many channels: " + counts + hint);
    if (fileChannels > pluginOutputs) throw HostError("too few plug-in outputs: " + counts + hint);

    ChannelMap map;
    map.fileChannels = fileChannels;
    map.pluginOutputs = pluginOutputs;
    // Every input starts as silence and the loop overwrites those that have a source. One file
    // channel and two inputs give {0, 0}; two file channels and four inputs give {0, 1, -1, -1}.
    map.inputFromFile.assign(static_cast<size_t>(pluginInputs), -1);
    for (int input = 0; input < pluginInputs; ++input) {
        if (fileChannels == 1)
            map.inputFromFile[static_cast<size_t>(input)] = 0;
        else if (input < fileChannels)
            map.inputFromFile[static_cast<size_t>(input)] = input;
    }
    for (int channel = 0; channel < fileChannels; ++channel) map.fileFromOutput.push_back(channel);
    return map;
}

std::string ChannelMap::describe() const {
    std::string text;
    for (size_t input = 0; input < inputFromFile.size(); ++input) {
        if (!text.empty()) text += ", ";
        const int source = inputFromFile[input];
        text += "input " + std::to_string(input) + " <- " +
                (source < 0 ? std::string("silence") : "file " + std::to_string(source));
    }
    // The leading comma relies on make having required at least one input, so the text is not
    // empty here.
    for (size_t channel = 0; channel < fileFromOutput.size(); ++channel)
        text += ", file " + std::to_string(channel) + " <- output " +
                std::to_string(fileFromOutput[channel]);
    return text;
}

}  // namespace vodrin::render
