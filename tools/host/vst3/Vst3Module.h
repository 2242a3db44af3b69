// SPDX-License-Identifier: ISC
// A VST3 module opened the way Linux hosts open one: the bundle's
// Contents/x86_64-linux/<stem>.so (or a .so given directly) through dlopen,
// ModuleEntry with the handle, then GetPluginFactory. Closing releases the
// factory, calls ModuleExit and unloads; instances keep a shared_ptr to the
// module so they always go first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Vst3.h"

namespace vodrin::vst3host {

// One class the factory lists, with what the newest class-info call gave.
struct ClassDescription {
    vst3::Uid cid{};
    std::string category;
    std::string name;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    int32_t cardinality = 0;
    uint32_t classFlags = 0;
};

class Vst3Module {
public:
    // Throws std::runtime_error naming the path and the reason.
    static std::shared_ptr<Vst3Module> open(const std::string& path);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    // The .so inside a bundle folder, or the path itself when it is a file.
    static std::string binaryPath(const std::string& path);

    vst3::IPluginFactory* factory() const { return factory_; }
    const vst3::PFactoryInfo& factoryInfo() const { return factoryInfo_; }
    const std::vector<ClassDescription>& classes() const { return classes_; }
    // The first class of this category ("Audio Module Class"), or null.
    const ClassDescription* findClass(const std::string& category) const;
    const std::string& path() const { return path_; }

private:
    Vst3Module() = default;
    void readClasses();

    std::string path_;
    void* handle_ = nullptr;
    vst3::IPluginFactory* factory_ = nullptr;
    vst3::ModuleExitProc exit_ = nullptr;
    bool entered_ = false;
    vst3::PFactoryInfo factoryInfo_{};
    std::vector<ClassDescription> classes_;
};

}  // namespace vodrin::vst3host
