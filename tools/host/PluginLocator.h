// SPDX-License-Identifier: ISC
// Turns what a user names into one plug-in of one format, and opens it.
//
// A name is, in this order:
//   - "vst2:", "vst3:", "lv2:" or "clap:" before any of the below: only that format;
//   - an existing file or folder: a VST3 bundle (*.vst3), an LV2 bundle (a
//     folder with manifest.ttl), a CLAP file (*.clap), else a VST 2.4 .so;
//   - an LV2 URI ("scheme://..." or "urn:...");
//   - a plug-in name ("vodrin filter", "ZamEQ2"), compared ignoring case,
//     spaces and punctuation, with the LV2 names and the file or bundle names
//     of the other formats in their standard folders (PluginFolders.h).
// A name that fits none says so with the nearest known name; one that fits
// several plug-ins lists them with their formats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostError.h"
#include "HostedPlugin.h"

namespace vodrin::host {

struct PluginLocation {
    PluginFormat format = PluginFormat::vst2;
    std::string path;  // the file or bundle folder
    std::string uri;   // LV2 only
    std::string name;  // as found: the LV2 name, else the file's stem
};

// A name that fits no plug-in or several; the message says which.
class PluginNotFound : public HostError {
public:
    using HostError::HostError;
};

// Throws PluginNotFound.
PluginLocation locatePlugin(const std::string& named);

// Every plug-in in the standard folders of every format (or the one given).
std::vector<PluginLocation> listPlugins();

// Opens the plug-in; throws HostError (the format's loader says why).
std::unique_ptr<HostedPlugin> openPlugin(const PluginLocation& location);

// locatePlugin, then openPlugin.
std::unique_ptr<HostedPlugin> openNamedPlugin(const std::string& named);

// "vodrin filter (VST3, /usr/lib/vst3/vodrin-filter.vst3)".
std::string describeLocation(const PluginLocation& location);

}  // namespace vodrin::host
