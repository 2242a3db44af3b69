// Build-time program: writes an effect's bundle data into a folder.
//   generate-lv2-turtle OUTPUT_DIR PLUGIN_BINARY UI_BINARY
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "LV2HostUnits.h"
#include "LV2Identity.h"
#include "LV2Turtle.h"
#include "QNEffect.h"

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "generate-lv2-turtle: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate-lv2-turtle OUTPUT_DIR PLUGIN_BINARY UI_BINARY\n");
        return 2;
    }
    const std::string folder = argv[1];
    const LV2Identity& identity = lv2Identity();
    const std::string stem = lv2UriPart(identity.name);
    const LV2BundleFiles files = {argv[2], argv[3], stem + ".ttl", "presets.ttl"};
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    std::unique_ptr<LV2HostUnits> units = createLV2HostUnits(*effect);
    const std::vector<LV2PresetDescription> presets = lv2FactoryPresets();
    const bool written =
        writeFile(folder + "/manifest.ttl", lv2ManifestTurtle(identity, files, presets)) &&
        writeFile(folder + "/" + files.pluginData, lv2PluginTurtle(identity, *effect, *units)) &&
        writeFile(folder + "/" + files.presetData,
                  lv2PresetTurtle(identity, *effect, *units, presets));
    return written ? 0 : 1;
}
