// SPDX-License-Identifier: ISC
// Build-time program: writes the bundle data of the effect it is linked with.
//   generate-lv2-turtle OUTPUT_DIR PLUGIN_BINARY UI_BINARY
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "LV2HostUnits.h"
#include "LV2Turtle.h"
#include "LV2Uris.h"
#include "QNPlugin.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as written on any platform. The stream creates no folders, so
    // the output folder must exist.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a late write error shows in the test below.
    out.close();
    if (!out) std::fprintf(stderr, "generate-lv2-turtle: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Without UI_BINARY the effect has no editor, and the bundle no UI.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: generate-lv2-turtle OUTPUT_DIR PLUGIN_BINARY [UI_BINARY]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    if (plugin == nullptr) return 1;
    std::unique_ptr<LV2HostUnits> units = createLV2HostUnits(*plugin);
    const std::string stem = lv2UriPart(plugin->getIdentity().name);
    // The UI binary is named only for an effect that has an editor.
    const LV2BundleFiles files = {argv[2], argc == 4 ? argv[3] : "", stem + ".ttl", "presets.ttl"};
    const bool hasEditor = !files.uiBinary.empty();
    const std::vector<LV2PresetDescription> presets = lv2FactoryPresets(*plugin);
    const bool written =
        writeFile(folder + "/manifest.ttl", lv2ManifestTurtle(files, presets, hasEditor)) &&
        writeFile(folder + "/" + files.pluginData, lv2PluginTurtle(*plugin, *units, hasEditor)) &&
        writeFile(folder + "/" + files.presetData, lv2PresetTurtle(*plugin, *units, presets));
    return written ? 0 : 1;
}
