// SPDX-License-Identifier: ISC
#include "ClapModule.h"

#include <dlfcn.h>

#include <stdexcept>

namespace vodrin::claphost {

using namespace clap;

namespace {

// std::string cannot be built from a null pointer, so a null descriptor field or a null dlerror
// answer becomes an empty string.
std::string text(const char* s) {
    return s != nullptr ? s : "";
}

}  // namespace

std::shared_ptr<ClapModule> ClapModule::open(const std::string& path) {
    // The constructor is private, which rules out std::make_shared. The shared_ptr owns the object
    // before anything is opened, so a throw from fail runs the destructor and undoes just the
    // steps reached: a missing clap_entry closes the library without calling deinit.
    std::shared_ptr<ClapModule> module(new ClapModule());
    module->path_ = path;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("CLAP module " + path + ": " + why);
    };
    // RTLD_NOW makes an unresolved function fail here, with a reason in dlerror, instead of at
    // some later call. RTLD_LOCAL keeps this module's symbols out of the lookups of libraries
    // loaded afterwards.
    module->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle_ == nullptr) fail(text(dlerror()));
    module->entry_ = static_cast<const clap_plugin_entry*>(dlsym(module->handle_, "clap_entry"));
    if (module->entry_ == nullptr) fail("no clap_entry symbol");
    const clap_version& v = module->entry_->clap_version;
    if (!clap_version_is_compatible(v))
        fail("declares CLAP " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
             std::to_string(v.revision) + ", before 1.0");
    if (module->entry_->init == nullptr || module->entry_->get_factory == nullptr)
        fail("clap_entry lacks init or get_factory");
    if (!module->entry_->init(path.c_str())) fail("init refused");
    module->initialised_ = true;
    module->factory_ = static_cast<const clap_plugin_factory*>(
        module->entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (module->factory_ == nullptr || module->factory_->get_plugin_count == nullptr ||
        module->factory_->get_plugin_descriptor == nullptr ||
        module->factory_->create_plugin == nullptr)
        fail("no plug-in factory");
    module->readPlugins();
    return module;
}

// A null descriptor is skipped, so a position in plugins_ may differ from the factory's index:
// with three plug-ins and a null at 1, plugins_ holds two entries whose index fields are 0 and 2.
void ClapModule::readPlugins() {
    const uint32_t count = factory_->get_plugin_count(factory_);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_plugin_descriptor* d = factory_->get_plugin_descriptor(factory_, i);
        if (d == nullptr) continue;
        ClapDescription description;
        description.index = i;
        description.version = d->clap_version;
        description.id = text(d->id);
        description.name = text(d->name);
        description.vendor = text(d->vendor);
        description.versionText = text(d->version);
        description.description = text(d->description);
        for (const char* const* f = d->features; f != nullptr && *f != nullptr; ++f)
            description.features.emplace_back(*f);
        plugins_.push_back(description);
    }
}

ClapModule::~ClapModule() {
    // deinit is code inside the library, so it has to run before dlclose.
    if (initialised_ && entry_->deinit != nullptr) entry_->deinit();
    if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace vodrin::claphost
