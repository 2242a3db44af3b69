// SPDX-License-Identifier: ISC
#include "Vst3Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

namespace vodrin::vst3host {

namespace {

// Fixed-size fields may be filled to the last byte with no terminator; strnlen stops at size where
// strlen would run on.
std::string fieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a linked bundle counts as a folder. A path that cannot be
    // read counts as none, and binaryPath then returns it unchanged for dlopen to report.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// For a folder "/p/Foo.vst3/" the trailing slash goes, the stem becomes "Foo", and the result is
// "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
std::string Vst3Module::binaryPath(const std::string& path) {
    if (!isDirectory(path)) return path;
    std::string bundle = path;
    while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken.
    std::string stem = bundle.substr(bundle.find_last_of('/') + 1);
    // Strictly longer than the suffix, so a folder called just ".vst3" does not end up with an
    // empty stem.
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".vst3") == 0)
        stem.resize(stem.size() - 5);
    return bundle + "/Contents/x86_64-linux/" + stem + ".so";
}

std::shared_ptr<Vst3Module> Vst3Module::open(const std::string& path) {
    // Owned from the start, so each throw below runs the destructor, which undoes just the steps
    // already taken. The constructor is private, which rules out make_shared.
    std::shared_ptr<Vst3Module> module(new Vst3Module());
    module->path_ = path;
    std::string binary = binaryPath(path);
    // RTLD_NOW makes an unresolved symbol fail here with a message instead of at a later call;
    // RTLD_LOCAL keeps the plug-in's symbols from serving libraries loaded later.
    module->handle_ = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle_ == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error(binary + ": " + (why ? why : "cannot be loaded"));
    }
    auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(module->handle_, "ModuleEntry"));
    module->exit_ = reinterpret_cast<vst3::ModuleExitProc>(dlsym(module->handle_, "ModuleExit"));
    auto getFactory =
        reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(module->handle_, "GetPluginFactory"));
    if (entry == nullptr || module->exit_ == nullptr || getFactory == nullptr)
        throw std::runtime_error(binary + ": lacks ModuleEntry, ModuleExit or GetPluginFactory");
    if (!entry(module->handle_)) throw std::runtime_error(binary + ": ModuleEntry refused");
    // ModuleExit is owed only after ModuleEntry has succeeded; the destructor goes by this flag.
    module->entered_ = true;
    module->factory_ = getFactory();
    if (module->factory_ == nullptr) throw std::runtime_error(binary + ": no factory");
    std::memset(&module->factoryInfo_, 0, sizeof module->factoryInfo_);
    // The answer is not checked: a factory that refuses leaves the zeroed struct, whose text
    // fields read as empty.
    module->factory_->getFactoryInfo(&module->factoryInfo_);
    module->readClasses();
    return module;
}

// Fills classes_ once, during open. The choice of call is made per class, so one that
// getClassInfo2 refuses can still be read through getClassInfo.
void Vst3Module::readClasses() {
    // The newest class-info call the factory answers, as hosts do.
    vst3::IPluginFactory2* factory2 = nullptr;
    factory_->queryInterface(vst3::uidPointer(vst3::IPluginFactory2_iid),
                             reinterpret_cast<void**>(&factory2));
    int32_t count = factory_->countClasses();
    for (int32_t i = 0; i < count; ++i) {
        ClassDescription d;
        vst3::PClassInfo2 info2{};
        vst3::PClassInfo info{};
        if (factory2 != nullptr && factory2->getClassInfo2(i, &info2) == vst3::kResultOk) {
            // The id is 16 raw bytes that may include zeros, so it is copied whole and not read as
            // text.
            std::memcpy(d.cid.bytes, info2.cid, 16);
            d.cardinality = info2.cardinality;
            d.category = fieldText(info2.category, sizeof info2.category);
            d.name = fieldText(info2.name, sizeof info2.name);
            d.classFlags = info2.classFlags;
            d.subCategories = fieldText(info2.subCategories, sizeof info2.subCategories);
            d.vendor = fieldText(info2.vendor, sizeof info2.vendor);
            d.version = fieldText(info2.version, sizeof info2.version);
            d.sdkVersion = fieldText(info2.sdkVersion, sizeof info2.sdkVersion);
        } else if (factory_->getClassInfo(i, &info) == vst3::kResultOk) {
            // The older struct has no vendor, version, flags or subcategories; those fields keep
            // their defaults.
            std::memcpy(d.cid.bytes, info.cid, 16);
            d.cardinality = info.cardinality;
            d.category = fieldText(info.category, sizeof info.category);
            d.name = fieldText(info.name, sizeof info.name);
        } else {
            // A class that neither call describes is skipped, so positions in classes_ can differ
            // from the factory's indices.
            continue;
        }
        classes_.push_back(d);
    }
    // Gives back the reference queryInterface added; factory_ keeps its own.
    if (factory2 != nullptr) factory2->release();
}

// The match is exact, including case. The pointer leads into classes_ and is valid only as long as
// the module lives.
const ClassDescription* Vst3Module::findClass(const std::string& category) const {
    for (const ClassDescription& d : classes_)
        if (d.category == category) return &d;
    return nullptr;
}

// The order matters: the factory's code lies in the library, so it is released before ModuleExit,
// and dlclose comes last. The checks let a half-opened module from a failed open pass through too.
Vst3Module::~Vst3Module() {
    if (factory_ != nullptr) factory_->release();
    if (entered_ && exit_ != nullptr) exit_();
    if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace vodrin::vst3host
