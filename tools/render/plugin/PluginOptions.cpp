// SPDX-License-Identifier: ISC
#include "PluginOptions.h"

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

const OptionSpec kPluginOption = {"-p", "--plugin", "FILE",
                                  "the plug-in .so (or as the positional PLUGIN)"};
const OptionSpec kParamOption = {nullptr, "--param", "NAME=VALUE",
                                 "set a parameter, by name or index (repeatable), to\n"
                                 "a normalised value from 0 to 1 (\"EQ Gain=0.3\") or\n"
                                 "to the plug-in's own text for it (\"EQ Gain=6 dB\",\n"
                                 "\"Active=Off\"; \"EQ Gain:=6\" for a bare number)"};
const OptionSpec kChunkOption = {nullptr, "--chunk", "FILE", "restore this state chunk first"};
const OptionSpec kSaveChunkOption = {nullptr, "--save-chunk", "FILE",
                                     "store the state chunk afterwards"};
const OptionSpec kHelpOption = {"-h", "--help", nullptr, "print this text"};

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

void setPositionalPlugin(PluginOptions& options, const std::string& word) {
    if (!options.plugin.empty())
        throw UsageError("unexpected argument " + word + " (the plug-in is already " +
                         options.plugin + ")");
    options.plugin = word;
}

}  // namespace vodrin::render
