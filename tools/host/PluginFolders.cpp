// SPDX-License-Identifier: ISC
#include "PluginFolders.h"

#include <algorithm>
#include <cstdlib>

namespace vodrin::host {

// Works out the search folders for one format. pluginFolders reads the environment and passes the
// raw pointers to pluginFoldersFor, which splits the variable or builds the default list from its
// arguments alone. The disk is not consulted, so a returned folder need not exist.
const char* pathVariable(PluginFormat format) {
    switch (format) {
    case PluginFormat::vst2:
        return "VST_PATH";
    case PluginFormat::vst3:
        return "VST3_PATH";
    case PluginFormat::lv2:
        return "LV2_PATH";
    case PluginFormat::clap:
        return "CLAP_PATH";
    }
    return "";
}

std::vector<std::string> pluginFoldersFor(PluginFormat format, const char* variable,
                                          const char* home) {
    std::vector<std::string> folders;
    if (variable != nullptr && *variable != '\0') {
        const std::string list = variable;
        size_t start = 0;
        // With "a::b" the ends are 1, 2 and 4: "a" is kept, the empty entry skipped, "b" kept, and
        // start becomes 5, which ends the loop.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        // A variable holding only ":" gives an empty list here, not the default folders.
        return folders;
    }
    // The folder names each format's hosts use: VST 2.4 has two in use
    // (vst and lxvst), the others one.
    std::vector<std::string> names;
    switch (format) {
    case PluginFormat::vst2:
        names = {"vst", "lxvst"};
        break;
    case PluginFormat::vst3:
        names = {"vst3"};
        break;
    case PluginFormat::lv2:
        names = {"lv2"};
        break;
    case PluginFormat::clap:
        names = {"clap"};
        break;
    }
    // An unset, empty or relative home adds no user folder.
    if (home != nullptr && *home == '/')
        for (const std::string& name : names) folders.push_back(std::string(home) + "/." + name);
    for (const char* prefix : {"/usr/local/lib/", "/usr/lib/"})
        for (const std::string& name : names) folders.push_back(prefix + name);
    return folders;
}

std::vector<std::string> pluginFolders(PluginFormat format) {
    return pluginFoldersFor(format, std::getenv(pathVariable(format)), std::getenv("HOME"));
}

}  // namespace vodrin::host
