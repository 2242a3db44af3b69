// SPDX-License-Identifier: ISC
#include "LV2PortLayout.h"

#include "QNPlugin.h"

// Numbers the ports by running sums. With 5 parameters, 2 inputs, 2 outputs and a bypass, latency
// is 5, the inputs 6 and 7, the outputs 8 and 9, enabled 10 and count 11.
LV2PortLayout LV2PortLayout::of(QNPlugin& plugin) {
    LV2PortLayout layout;
    layout.parameters = plugin.getParameterCount();
    layout.latency = layout.parameters;
    layout.firstInput = layout.latency + 1;
    layout.inputs = plugin.getMaxInputs();
    layout.firstOutput = layout.firstInput + layout.inputs;
    layout.outputs = plugin.getMaxOutputs();
    layout.count = layout.firstOutput + layout.outputs;
    if (plugin.getBypassIndex() >= 0) layout.enabled = layout.count++;
    return layout;
}

std::string lv2AudioSymbol(bool input, int32_t channel, int32_t channels) {
    const std::string base = input ? "in" : "out";
    if (channels == 1) return base;
    if (channels == 2) return base + (channel == 0 ? "_l" : "_r");
    // Channels count from 0, symbols from 1: the first of six inputs is "in_1".
    return base + "_" + std::to_string(channel + 1);
}
