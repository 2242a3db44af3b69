// Who the LV2 plug-in says it is: its URI and the names hosts list it by. The
// URI is made from the vendor and the effect's name ("urn:zorvan:vodrin-filter")
// and, like a VST unique ID, must never change once sessions refer to it.
#pragma once

#include <string>

struct LV2Identity {
    std::string uri;
    std::string name;
    std::string vendor;
    // The lv2core class hosts sort it under ("EQPlugin").
    std::string pluginClass;
    // The URI of the plug-in's X11 UI and of the state property.
    std::string uiUri() const { return uri + "#ui"; }
    std::string stateUri() const { return uri + "#state"; }
    std::string presetUri(const std::string& preset) const { return uri + "#preset-" + preset; }
};

// Lower case, every run of other characters one hyphen.
std::string lv2UriPart(const std::string& text);

// Defined once per effect built as LV2.
const LV2Identity& lv2Identity();
