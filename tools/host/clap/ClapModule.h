// SPDX-License-Identifier: ISC
// A CLAP module opened the way hosts open one: dlopen the .clap file, find
// the data symbol clap_entry, check its version (1.x), call init with the
// file's path, then get the plug-in factory. Closing calls deinit (only after
// a successful init) and unloads; instances keep a shared_ptr to the module
// so they always go first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Clap.h"

namespace vodrin::claphost {

// One plug-in the factory lists, copied out of its descriptor.
struct ClapDescription {
    uint32_t index = 0;
    clap::clap_version version{};
    std::string id;
    std::string name;
    std::string vendor;
    std::string versionText;
    std::string description;
    std::vector<std::string> features;
};

class ClapModule {
public:
    // Throws std::runtime_error naming the path and the reason.
    static std::shared_ptr<ClapModule> open(const std::string& path);
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap::clap_plugin_entry& entry() const { return *entry_; }
    const clap::clap_plugin_factory* factory() const { return factory_; }
    const std::vector<ClapDescription>& plugins() const { return plugins_; }
    const std::string& path() const { return path_; }

private:
    ClapModule() = default;
    void readPlugins();

    std::string path_;
    void* handle_ = nullptr;
    const clap::clap_plugin_entry* entry_ = nullptr;
    bool initialised_ = false;
    const clap::clap_plugin_factory* factory_ = nullptr;
    std::vector<ClapDescription> plugins_;
};

}  // namespace vodrin::claphost
