// SPDX-License-Identifier: ISC
// The command line of vodrin-render response.
#pragma once

#include <string>
#include <vector>

#include "PluginOptions.h"

namespace vodrin::render {

// One curve: the parameter values it is measured at and the text it was given as.
struct ResponseSetting {
    std::string text;
    std::vector<ParameterSetting> parameters;
};

struct ResponseOptions {
    PluginOptions plugin;  // the plug-in and the --param settings every curve starts from
    std::string output;
    double sampleRate = 44100.0;
    int length = 16384;
    std::vector<ResponseSetting> settings;
    bool phase = false;
    std::string csv;
    bool rangeGiven = false;  // --range LOW:HIGH in dB
    double rangeLow = 0.0;
    double rangeHigh = 0.0;
    Verbosity verbosity = Verbosity::normal;
    bool help = false;
};

constexpr int kMinResponseLength = 256;
constexpr int kMaxResponseLength = 1 << 22;

// Every option it takes, with its help.
const OptionTable& responseOptionTable();

// Throws UsageError naming the offending argument.
ResponseOptions parseResponseOptions(int argc, char** argv);

// "NAME=V,NAME=V"; each value normalised in [0, 1] or the plug-in's text.
ResponseSetting parseResponseSetting(const std::string& text);

}  // namespace vodrin::render
