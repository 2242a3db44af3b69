// SPDX-License-Identifier: ISC
// The options every command that loads a plug-in shares: which plug-in, its
// parameters, and the state chunk to restore first or save afterwards.
#pragma once

#include <string>
#include <vector>

#include "OptionTable.h"
#include "ParameterSetting.h"
#include "Status.h"

namespace vodrin::render {

class ArgumentScanner;

struct PluginOptions {
    std::string plugin;  // -p/--plugin, or the command's positional plug-in
    std::vector<ParameterSetting> parameters;
    std::string chunkIn;
    std::string chunkOut;
    bool rawChunk = false;  // --raw-chunk: hand --chunk over without checking whose it is
    std::string preset;     // --preset: a factory preset, after --chunk and before --param
};

enum class ChunkOptions { accepted, refused };

// Reads -p/--plugin, --param and (when accepted) --chunk, --raw-chunk and
// --save-chunk into `options`; false when the current option is none of them.
bool readPluginOption(ArgumentScanner& args, PluginOptions& options,
                      ChunkOptions chunks = ChunkOptions::accepted);

// Reads --preset (for the commands that run the plug-in's sound or show it);
// false when the current option is not it.
bool readPresetOption(ArgumentScanner& args, PluginOptions& options);

// Their lines in a command's option table, and the help option's.
extern const OptionEntry kPluginOption;
extern const OptionEntry kParamOption;
extern const OptionEntry kChunkOption;
extern const OptionEntry kSaveChunkOption;
extern const OptionEntry kRawChunkOption;
extern const OptionEntry kPresetOption;
extern const OptionEntry kHelpOption;
extern const OptionEntry kQuietOption;
extern const OptionEntry kVerboseOption;

// Reads -q/--quiet and -v/--verbose; false when the current option is neither.
// UsageError when both are given.
bool readVerbosityOption(ArgumentScanner& args, Verbosity& verbosity);

// Whether a positional word names a plug-in rather than an audio file: a
// plug-in's file or bundle (.so, .vst3, .lv2, .clap), a folder, or a URI.
bool namesPlugin(const std::string& word);

// Names the plug-in from a positional word; UsageError when it is named twice.
void setPositionalPlugin(PluginOptions& options, const std::string& word);

}  // namespace vodrin::render
