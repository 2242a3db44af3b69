// SPDX-License-Identifier: ISC
// A VST 2.4 plug-in file opened with dlopen. A bare file name (no slash) means
// the file in the current folder, as for every other file the tools take; it is
// never looked up along the loader's library path. Finds the entry point the way
// Linux hosts do: "VSTPluginMain" first, then "main". Closing the library
// (dlclose) happens when the last owner lets go, so instances keep a
// shared_ptr to it and are always closed first.
#pragma once

#include <memory>
#include <string>

#include "VstAbi.h"

namespace vodrin::host {

class PluginLibrary : public std::enable_shared_from_this<PluginLibrary> {
public:
    // Throws HostError naming the file and the loader's message when the file
    // cannot be opened or exports neither entry symbol.
    static std::shared_ptr<PluginLibrary> open(const std::string& path);
    // The same without throwing: null, with `error` set, on failure.
    static std::shared_ptr<PluginLibrary> load(const std::string& path, std::string& error);
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& path() const { return path_; }
    VstPluginMainProc entry() const { return entry_; }
    // "VSTPluginMain" or "main": which symbol was found.
    const std::string& entryName() const { return entryName_; }
    // Any other exported symbol, or null.
    void* symbol(const char* name) const;

private:
    PluginLibrary(std::string path, void* handle, VstPluginMainProc entry, std::string entryName);

    std::string path_;
    void* handle_ = nullptr;
    VstPluginMainProc entry_ = nullptr;
    std::string entryName_;
};

}  // namespace vodrin::host
