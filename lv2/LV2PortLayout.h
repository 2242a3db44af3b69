// SPDX-License-Identifier: ISC
// The ports of an effect's LV2 plug-in, in index order: one control input per
// parameter (port index = parameter index), the latency output, the audio
// inputs, the audio outputs and, for an effect that can be bypassed, the
// lv2:enabled control last (so that the ports before it keep their indices). The DSP, the UI and
// the Turtle writer all number ports through this, so the three never disagree.
#pragma once

#include <cstdint>
#include <string>

class QNPlugin;

struct LV2PortLayout {
    int32_t parameters = 0;
    int32_t latency = 0;
    int32_t firstInput = 0;
    int32_t inputs = 0;
    int32_t firstOutput = 0;
    int32_t outputs = 0;
    int32_t enabled = -1;  // the lv2:enabled port, or -1
    int32_t count = 0;

    // As many inputs and outputs as the plug-in core negotiated at most.
    static LV2PortLayout of(QNPlugin& plugin);

    bool isParameter(uint32_t port) const { return port < static_cast<uint32_t>(parameters); }
    bool isInput(uint32_t port) const {
        return port >= static_cast<uint32_t>(firstInput) &&
               port < static_cast<uint32_t>(firstInput + inputs);
    }
    bool isOutput(uint32_t port) const {
        return port >= static_cast<uint32_t>(firstOutput) &&
               port < static_cast<uint32_t>(firstOutput + outputs);
    }
};

// The symbols of the audio ports: "in_l", "in_r" ("in" alone for one).
std::string lv2AudioSymbol(bool input, int32_t channel, int32_t channels);
