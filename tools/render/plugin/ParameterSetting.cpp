// SPDX-License-Identifier: ISC
#include "ParameterSetting.h"

#include <cstdio>

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

// Splits a setting into a name and either a number or a text, and puts it back together. The ":="
// form is tried first; otherwise the last '=' divides, and a value that does not look numeric
// becomes text. settingText chooses the sign that makes the parser read its result the same way.
ParameterSetting parseParameterSetting(const std::string& text, const std::string& option) {
    ParameterSetting setting;
    const size_t textForm = text.find(":=");
    if (textForm != std::string::npos && textForm > 0) {
        setting.name = text.substr(0, textForm);
        setting.text = text.substr(textForm + 2);
        setting.byText = true;
        if (setting.text.empty())
            throw UsageError(option + " " + setting.name +
                             ":= needs the plug-in's text for the value");
        return setting;
    }
    // The last '=' is used, so a name may contain one: "A=B=0.3" sets "A=B" to 0.3.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError(option + " expects NAME=VALUE, not \"" + text + "\"");
    setting.name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    // An empty value is not taken as text but goes on to parseNumber with the numeric ones.
    if (!value.empty() && !looksNumeric(value)) {
        setting.byText = true;
        setting.text = value;
        return setting;
    }
    const double number = parseNumber(option + " " + setting.name, value);
    if (number < 0.0 || number > 1.0)
        throw UsageError(option + " " + setting.name +
                         " expects a normalised value from 0 to 1, not " + value +
                         "; for the plug-in's own text for the value add its unit or write \"" +
                         setting.name + ":=" + value + "\"");
    setting.value = static_cast<float>(number);
    return setting;
}

std::string settingText(const ParameterSetting& setting) {
    if (!setting.byText) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(setting.value));
        return setting.name + "=" + number;
    }
    // Text "6" needs ":=", because "Gain=6" would be read as a number and refused as above 1.
    return setting.name + (looksNumeric(setting.text) ? ":=" : "=") + setting.text;
}

}  // namespace vodrin::render
