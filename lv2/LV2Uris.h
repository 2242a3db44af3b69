// SPDX-License-Identifier: ISC
// The URIs of the LV2 plug-in, all made from the identity the effect declares
// (QNPluginIdentity::uri, "urn:zorvan:vodrin-filter"): its UI, its state
// property and its presets. Like a VST unique ID they must never change once
// sessions refer to them.
#pragma once

#include <string>

class QNPlugin;

std::string lv2PluginUri();
std::string lv2UiUri();
std::string lv2StateUri();
// "Warm" gives <plug-in URI>#preset-warm.
std::string lv2PresetUri(const std::string& presetName);

// Lower case, every run of other characters one hyphen.
std::string lv2UriPart(const std::string& text);

// The lv2core class hosts sort the plug-in under ("EQPlugin"), from its
// category bits; empty for a plain effect.
std::string lv2PluginClass(QNPlugin& plugin);
