// SPDX-License-Identifier: ISC
// The options every command that loads a plug-in shares: which plug-in, its
// parameters, and the state chunk to restore first or save afterwards.
#pragma once

#include <string>
#include <vector>

#include "OptionTable.h"
#include "ParameterSetting.h"

namespace vodrin::render {

class ArgumentScanner;

struct PluginOptions {
    std::string plugin;  // -p/--plugin, or the command's positional plug-in
    std::vector<ParameterSetting> parameters;
    std::string chunkIn;
    std::string chunkOut;
};

enum class ChunkOptions { accepted, refused };

// Reads -p/--plugin, --param and (when accepted) --chunk and --save-chunk
// into `options`; false when the current option is none of them.
bool readPluginOption(ArgumentScanner& args, PluginOptions& options,
                      ChunkOptions chunks = ChunkOptions::accepted);

// Their lines in a command's option table, and the help option's.
extern const OptionSpec kPluginOption;
extern const OptionSpec kParamOption;
extern const OptionSpec kChunkOption;
extern const OptionSpec kSaveChunkOption;
extern const OptionSpec kHelpOption;

// Names the plug-in from a positional word; UsageError when it is named twice.
void setPositionalPlugin(PluginOptions& options, const std::string& word);

}  // namespace vodrin::render
