// SPDX-License-Identifier: ISC
#include "LV2PortLayout.h"

#include <cctype>

#include "QNPlugin.h"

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

std::string lv2SymbolFromName(const char* name) {
    std::string symbol;
    bool gap = false;
    for (const char* c = name; c != nullptr && *c != '\0' && *c != '\n'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (std::isalnum(u) && u < 0x80) {
            if (gap && !symbol.empty()) symbol += '_';
            symbol += static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
    }
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0])))
        symbol = "p" + symbol;
    return symbol;
}

std::string lv2AudioSymbol(bool input, int32_t channel, int32_t channels) {
    const std::string base = input ? "in" : "out";
    if (channels == 1) return base;
    if (channels == 2) return base + (channel == 0 ? "_l" : "_r");
    return base + "_" + std::to_string(channel + 1);
}
