// SPDX-License-Identifier: ISC
// Where each format's plug-ins live on Linux: the format's *_PATH variable
// when it is set (folders separated by ':', as LV2_PATH is read by every LV2
// host), otherwise the user's folder, then /usr/local/lib, then /usr/lib.
#pragma once

#include <string>
#include <vector>

#include "HostedPlugin.h"

namespace vodrin::host {

// "VST_PATH", "VST3_PATH", "LV2_PATH", "CLAP_PATH".
const char* pathVariable(PluginFormat format);

// The folders in search order; empty entries of the variable are dropped.
std::vector<std::string> pluginFolders(PluginFormat format);

// The folders a variable value and a home folder give (what pluginFolders reads
// from the environment), for tests.
std::vector<std::string> pluginFoldersFor(PluginFormat format, const char* variable,
                                          const char* home);

}  // namespace vodrin::host
