// SPDX-License-Identifier: ISC
// Loading and configuring the plug-in the same way for every subcommand:
// find it (path, bundle, URI or name), load it, restore a state, set
// parameters; the command then prepares it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "PluginLocator.h"
#include "PluginOptions.h"

namespace vodrin::render {

class ReplacedFile;

// `given` when not empty (a path, bundle, LV2 URI or name, see PluginLocator.h),
// else the installed vodrin filter (~/.vst), else the one in the build tree;
// UsageError when there is none, PluginNotFound when `given` names none.
vodrin::host::PluginLocation resolvePlugin(const std::string& given);

// Loads the plug-in, applies --chunk (a VST 2.4 chunk is refused when it is
// not a chunk of this plug-in, unless --raw-chunk), --preset and --param. Throws
// HostError for a plug-in or chunk that fails, UsageError for a parameter it
// does not have.
std::unique_ptr<vodrin::host::HostedPlugin>
openConfiguredPlugin(const vodrin::host::PluginLocation& location, const PluginOptions& options);

// Loads the factory preset of that name (exact, else ignoring case);
// UsageError naming the presets there are, or saying the plug-in has none.
void loadNamedPreset(vodrin::host::HostedPlugin& plugin, const std::string& name);

// Applies the settings; an unknown name or an unreachable text throws
// UsageError (the names are listed).
void applyParameters(vodrin::host::HostedPlugin& plugin,
                     const std::vector<ParameterSetting>& settings);

// A parameter by name (exact, then ignoring case, then the format's own key:
// the LV2 port symbol, the full label of VST 2.4 properties), or by decimal
// index; -1 when nothing matches.
int findParameter(vodrin::host::HostedPlugin& plugin, const std::string& nameOrIndex);

// The parameter a setting names; UsageError listing the names when none.
int parameterIndexFor(vodrin::host::HostedPlugin& plugin, const std::string& name);

// The --save-chunk file, made at once so that its folder is checked before
// any work; null when no chunk is to be saved.
std::unique_ptr<ReplacedFile> chunkOutput(const PluginOptions& options);

// Writes the plug-in's state into `target` (when not null).
void saveChunk(vodrin::host::HostedPlugin& plugin, ReplacedFile* target);

// "setting: EQ Gain = 6.0 dB (0.750000)": every parameter as it is now, for -v.
std::vector<std::string> settingLines(vodrin::host::HostedPlugin& plugin);

// "0 \"Gain\", 1 \"Freq\"": every parameter's index and name.
std::string parameterNameList(vodrin::host::HostedPlugin& plugin);

}  // namespace vodrin::render
