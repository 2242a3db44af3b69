#include "PluginOptions.h"

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

bool readPluginOption(ArgumentScanner& args, PluginOptions& options, ChunkOptions chunks) {
    if (args.is({"-p", "--plugin"})) {
        if (!options.plugin.empty()) throw UsageError("the plug-in is named twice");
        options.plugin = args.value();
    } else if (args.is({"--param"})) {
        options.parameters.push_back(parseParameterSetting(args.value()));
    } else if (chunks == ChunkOptions::accepted && args.is({"--chunk"})) {
        options.chunkIn = args.value();
    } else if (chunks == ChunkOptions::accepted && args.is({"--save-chunk"})) {
        options.chunkOut = args.value();
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> pluginOptionNames(ChunkOptions chunks) {
    std::vector<std::string> names = {"--plugin", "--param"};
    if (chunks == ChunkOptions::accepted) names.insert(names.end(), {"--chunk", "--save-chunk"});
    return names;
}

void setPositionalPlugin(PluginOptions& options, const std::string& word) {
    if (!options.plugin.empty())
        throw UsageError("unexpected argument " + word + " (the plug-in is already " +
                         options.plugin + ")");
    options.plugin = word;
}

}  // namespace vodrin::render
