// SPDX-License-Identifier: ISC
// Loading and configuring the plug-in the same way for every subcommand:
// load, effOpen, restore a chunk, set parameters, then set rate and block
// size and resume.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PluginInstance.h"
#include "PluginOptions.h"

namespace vodrin::render {

class ReplacedFile;

// `given` when not empty, else the installed vodrin filter (~/.vst), else the
// one in the build tree; UsageError when there is none.
std::string resolvePluginPath(const std::string& given);

// Loads and opens the plug-in, applies --chunk (refused when it is not a
// chunk of this plug-in, unless --raw-chunk) and --param. Throws HostError
// for a plug-in or chunk that fails, UsageError for a parameter it does not have.
std::unique_ptr<vodrin::host::PluginInstance> openConfiguredPlugin(const std::string& path,
                                                                   const PluginOptions& options);

// Applies the settings; an unknown name or an unreachable text throws
// UsageError (the names are listed).
void applyParameters(vodrin::host::PluginInstance& plugin,
                     const std::vector<ParameterSetting>& settings);

// The parameter a setting names; UsageError listing the names when none.
VstInt32 parameterIndexFor(vodrin::host::PluginInstance& plugin, const std::string& name);

// The --save-chunk file, made at once so that its folder is checked before
// any work; null when no chunk is to be saved.
std::unique_ptr<ReplacedFile> chunkOutput(const PluginOptions& options);

// Writes the program chunk into `target` (when not null) and names it.
void saveChunk(vodrin::host::PluginInstance& plugin, ReplacedFile* target);

// One line per parameter as it is now: "setting: EQ Gain = 6.0 dB (0.650000)".
std::vector<std::string> settingLines(vodrin::host::PluginInstance& plugin);

// "0 \"Gain\", 1 \"Freq\"": every parameter's index and name.
std::string parameterNameList(vodrin::host::PluginInstance& plugin);

}  // namespace vodrin::render
