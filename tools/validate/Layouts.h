// SPDX-License-Identifier: ISC
// Channel layouts a host may ask for: the plug-in's own counts, or mono
// through a speaker arrangement when the plug-in accepts one.
#pragma once

#include <string>
#include <vector>

#include "ValidatorHost.h"

namespace vodrin::validate {

struct Layout {
    std::string name;  // "stereo", "mono", "2x4"...
    int inputs = 0;
    int outputs = 0;
    bool viaArrangement = false;  // needs effSetSpeakerArrangement before resume
};

// Asks the (suspended) plug-in for `inputs` x `outputs` channels; true when accepted.
bool requestArrangement(PluginInstance& plugin, int inputs, int outputs);

// The plug-in's own layout, and mono when it runs in mono (natively or by
// accepting a mono arrangement, tried on a scratch instance of `module`).
std::vector<Layout> layoutsToTest(const PluginModule& module, PluginInstance& probe);

// Opens, configures and resumes `plugin` in `layout`; false when the
// arrangement was refused.
bool startInLayout(PluginInstance& plugin, const Layout& layout, double sampleRate, int blockSize);

}  // namespace vodrin::validate
