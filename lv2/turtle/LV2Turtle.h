// SPDX-License-Identifier: ISC
// The bundle's data written from the effect itself: manifest.ttl (what the
// bundle holds), the plug-in's description with its ports and its UI, and
// the factory presets. Names, ranges, defaults, steps, switches and latency
// all come from the core's parameter model, so they are never written twice
// by hand.
#pragma once

#include <string>
#include <vector>

class QNPlugin;
class LV2HostUnits;

struct LV2PresetDescription {
    std::string name;
    std::vector<float> values;  // normalised, in parameter order
};

struct LV2BundleFiles {
    std::string pluginBinary;  // "vodrin-filter.so"
    std::string uiBinary;      // "vodrin-filter-ui.so"; empty for an effect without an editor
    std::string pluginData;    // "vodrin-filter.ttl"
    std::string presetData;    // "presets.ttl"
};

// The UI is declared only when hasEditor (an effect without an editor has no UI).
std::string lv2ManifestTurtle(const LV2BundleFiles& files,
                              const std::vector<LV2PresetDescription>& presets, bool hasEditor);
// The same for the plug-in's own data: the UI is named only when hasEditor.
std::string lv2PluginTurtle(QNPlugin& plugin, LV2HostUnits& units, bool hasEditor);
std::string lv2PresetTurtle(QNPlugin& plugin, LV2HostUnits& units,
                            const std::vector<LV2PresetDescription>& presets);

// The effect's factory presets, from the core's parameter model.
std::vector<LV2PresetDescription> lv2FactoryPresets(QNPlugin& plugin);

// A float as a Turtle number that reads back as the same float.
std::string turtleNumber(float value);
// A text as a Turtle string literal.
std::string turtleString(const std::string& text);
