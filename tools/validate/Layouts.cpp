// SPDX-License-Identifier: ISC
#include "Layouts.h"

#include <cstring>
#include <memory>

namespace vodrin::validate {

namespace {

// Builds speaker arrangements and uses them to find and start the channel layouts a plug-in is
// tested in. layoutsToTest lists the plug-in's own layout first, then mono if a separate scratch
// instance accepts a 1-in, 1-out request, so the probe itself is never asked to change.
// startInLayout repeats the request on the instance under test, after open and configure but
// before resume, because the scratch one is closed by then.
VstInt32 arrangementType(int channels) {
    if (channels == 1) return kSpeakerArrMono;
    if (channels == 2) return kSpeakerArrStereo;
    return kSpeakerArrUserDefined;
}

void fillArrangement(VstSpeakerArrangement& arrangement, int channels) {
    // Speaker entries past the channel count stay zero instead of holding stack contents.
    std::memset(&arrangement, 0, sizeof arrangement);
    arrangement.type = arrangementType(channels);
    arrangement.numChannels = channels;
    for (int c = 0; c < channels && c < 8; ++c) {
        arrangement.speakers[c].type = channels == 1 ? 0 : (c == 0 ? 1 : 2);  // M, L, R
        std::strcpy(arrangement.speakers[c].name, channels == 1 ? "M" : (c == 0 ? "L" : "R"));
    }
}

}  // namespace

bool requestArrangement(PluginInstance& plugin, int inputs, int outputs) {
    VstSpeakerArrangement in;
    VstSpeakerArrangement out;
    fillArrangement(in, inputs);
    fillArrangement(out, outputs);
    return plugin.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) ==
           1;
}

std::vector<Layout> layoutsToTest(const PluginModule& module, PluginInstance& probe) {
    std::vector<Layout> layouts;
    AEffect* e = probe.effect();
    std::string own = e->numInputs == 2 && e->numOutputs == 2 ? "stereo"
                      : e->numInputs == 1 && e->numOutputs == 1
                          ? "mono"
                          : std::to_string(e->numInputs) + "x" + std::to_string(e->numOutputs);
    layouts.push_back({own, e->numInputs, e->numOutputs, false});
    // A 1x1 plug-in is mono already, and a 1x2 one is never asked.
    if (e->numInputs >= 2 && e->numOutputs >= 2) {
        std::string error;
        auto scratch = createInstance(module, error);
        if (scratch != nullptr) {
            scratch->open();
            if (requestArrangement(*scratch, 1, 1)) layouts.push_back({"mono", 1, 1, true});
            scratch->close();
        }
    }
    return layouts;
}

bool startInLayout(PluginInstance& plugin, const Layout& layout, double sampleRate, int blockSize) {
    plugin.open();
    plugin.configure(sampleRate, blockSize);
    // A refusal returns with the plug-in opened and configured but not resumed.
    if (layout.viaArrangement && !requestArrangement(plugin, layout.inputs, layout.outputs))
        return false;
    plugin.resume();
    return true;
}

}  // namespace vodrin::validate
