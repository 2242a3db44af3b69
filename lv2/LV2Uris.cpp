// SPDX-License-Identifier: ISC
#include "LV2Uris.h"

#include <cctype>

#include "QNPlugin.h"

// Builds the plug-in's other URIs by adding a fragment to the one from its identity, and names its
// LV2 class. All of them change if that base URI does.
std::string lv2PluginUri() {
    return getQNPluginIdentity().uri;
}

std::string lv2UiUri() {
    return lv2PluginUri() + "#ui";
}

std::string lv2StateUri() {
    return lv2PluginUri() + "#state";
}

std::string lv2PresetUri(const std::string& presetName) {
    return lv2PluginUri() + "#preset-" + lv2UriPart(presetName);
}

std::string lv2UriPart(const std::string& text) {
    std::string part;
    // A hyphen is written only when a kept character follows, so none stands at either end: " Warm
    // & Wide!" gives "warm-wide".
    bool gap = false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The limit keeps letters to ASCII in any locale.
        if (std::isalnum(u) && u < 0x80) {
            if (gap && !part.empty()) part += '-';
            part += static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
    }
    return part;
}

std::string lv2PluginClass(QNPlugin& plugin) {
    switch (plugin.getPluginClass()) {
    case QNPluginClass::ROOM:
        return "ReverbPlugin";
    case QNPluginClass::SPATIALISER:
        return "SpatialPlugin";
    case QNPluginClass::GENERATOR:
        return "GeneratorPlugin";
    case QNPluginClass::ANALYSIS:
        return "AnalyserPlugin";
    case QNPluginClass::EFFECT:
        // Among plain effects only equalisers get a class; the rest answer an empty string.
        if ((plugin.getEffect().getCategories() & CATEGORY_EQUALISER) != 0) return "EQPlugin";
        return "";
    default:
        return "";
    }
}
