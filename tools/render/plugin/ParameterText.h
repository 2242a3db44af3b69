// SPDX-License-Identifier: ISC
// Setting a parameter by the text the plug-in shows for it ("6.0 dB", "On").
// A plug-in that converts texts itself (effString2Parameter) is asked first;
// otherwise the value is found by reading the texts the plug-in shows across
// the parameter's range, and where they are numbers, narrowing down between
// the two values whose texts lie either side of the one wanted.
#pragma once

#include <string>

#include "PluginInstance.h"

namespace vodrin::render {

// A displayed text taken apart: "-6.0 dB" is the number -6 shown to one
// decimal, in "dB". A text without a leading number keeps only its words.
struct ShownText {
    bool numeric = false;
    double number = 0.0;
    double halfStep = 0.0;  // half the last shown digit: 0.05 for "6.0"
    std::string unit;       // "dB", "Hz", or "" when none
    std::string words;      // the whole text, lower case, single-spaced
};

ShownText readShownText(const std::string& display, const std::string& label);

// True when a parameter showing `shown` shows what the user asked for in `wanted`
// ("6 dB" matches "6.0" with the label "dB"; "2.2 kHz" matches "2200 Hz").
bool showsText(const ShownText& shown, const ShownText& wanted);

// True when `shown` is the very number (in a unit of the same kind) or the
// words of `wanted`: "800.0 Hz" for "800 Hz", "0.8 kHz"; not "799.5 Hz".
bool showsExactly(const ShownText& shown, const ShownText& wanted);

// Sets parameter `index` to the value at which it shows `text`, exactly
// when any value does, else within the precision of the two texts, and answers
// that value. Throws UsageError naming the parameter when no value shows the
// text, or when distinct values do (the text then says too little).
float setParameterByText(vodrin::host::PluginInstance& plugin, VstInt32 index,
                         const std::string& text);

// What the parameter shows now, with its label: "6.0 dB", "On".
std::string shownValue(vodrin::host::PluginInstance& plugin, VstInt32 index);

}  // namespace vodrin::render
