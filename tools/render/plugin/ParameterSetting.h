// SPDX-License-Identifier: ISC
// One --param NAME=VALUE as the user wrote it. VALUE is either a normalised
// number from 0 to 1 ("EQ Gain=0.3"), or the plug-in's own text for the value
// ("EQ Gain=6.0 dB", "Active=Off"); "NAME:=TEXT" reads TEXT as the plug-in's
// text even when it is a bare number ("EQ Gain:=6").
#pragma once

#include <string>

namespace vodrin::render {

struct ParameterSetting {
    std::string name;  // a parameter name or a decimal index
    float value = 0.0f;
    bool byText = false;
    std::string text;  // the display text when byText
};

// Throws UsageError naming `option` ("--param") for a malformed setting or a
// number outside 0..1.
ParameterSetting parseParameterSetting(const std::string& text,
                                       const std::string& option = "--param");

// "NAME=VALUE" back, as the user would write it.
std::string settingText(const ParameterSetting& setting);

}  // namespace vodrin::render
