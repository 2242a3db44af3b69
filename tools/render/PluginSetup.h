// Loading and configuring the plug-in the same way for every subcommand:
// load, effOpen, restore a chunk, set parameters, then set rate and block
// size and resume.
#pragma once

#include <memory>
#include <string>

#include "Options.h"
#include "PluginInstance.h"

namespace vodrin::render {

// The plug-in named by --plugin, else the first positional argument when
// `positionalPlugin`, else the default vodrin filter; UsageError when none exists.
std::string resolvePluginPath(const Options& options, bool positionalPlugin);

// Loads and opens the plug-in, applies --chunk and --param. Throws HostError.
std::unique_ptr<vodrin::host::PluginInstance> openConfiguredPlugin(const std::string& path, const Options& options);

// Applies --param settings; an unknown name throws HostError listing the names.
void applyParameters(vodrin::host::PluginInstance& plugin, const Options& options);

// Writes the program chunk to --save-chunk when given.
void saveChunkIfAsked(vodrin::host::PluginInstance& plugin, const Options& options);

// "0 \"Gain\", 1 \"Freq\"": every parameter's index and name.
std::string parameterNameList(vodrin::host::PluginInstance& plugin);

}  // namespace vodrin::render
