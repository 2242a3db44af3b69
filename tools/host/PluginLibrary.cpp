// SPDX-License-Identifier: ISC
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "HostError.h"

namespace vodrin::host {

namespace {

// Loads a plug-in's shared object and hands out its entry point under shared ownership. Opening
// either wraps the loaded handle in an object whose destructor unloads it, or unloads it at once
// and throws with the reason. The non-throwing variant takes the same path and turns the HostError
// into a null pointer and a message.
std::string loaderMessage() {
    const char* message = dlerror();
    return message ? message : "unknown loader error";
}

}  // namespace

std::shared_ptr<PluginLibrary> PluginLibrary::open(const std::string& path) {
    // dlerror() clears the message it returns, so this drops one left by an earlier call.
    dlerror();
    // A path without a slash would make dlopen search the library path instead.
    const std::string loadPath = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw HostError("cannot load plug-in " + path + ": " + loaderMessage());

    for (const char* name : {"VSTPluginMain", "main"}) {
        dlerror();
        void* symbol = dlsym(handle, name);
        if (symbol && !dlerror()) {
            auto entry = reinterpret_cast<VstPluginMainProc>(symbol);
            return std::shared_ptr<PluginLibrary>(new PluginLibrary(path, handle, entry, name));
        }
    }
    // Another format's binary named as a VST 2.4 one: say what it is.
    std::string hint;
    // These probes need the handle, so they come before the dlclose; they only choose the wording,
    // and the throw follows either way.
    if (dlsym(handle, "GetPluginFactory"))
        hint = " (it is a VST3 module: name its .vst3 bundle)";
    else if (dlsym(handle, "clap_entry"))
        hint = " (it is a CLAP plug-in)";
    else if (dlsym(handle, "lv2_descriptor"))
        hint = " (it is an LV2 binary: name its .lv2 bundle or URI)";
    dlclose(handle);
    throw HostError("plug-in " + path + " exports neither VSTPluginMain nor main" + hint);
}

std::shared_ptr<PluginLibrary> PluginLibrary::load(const std::string& path, std::string& error) {
    try {
        return open(path);
    } catch (const HostError& failure) {
        // Written only on failure; after a success `error` keeps whatever the caller had in it.
        error = failure.what();
        return nullptr;
    }
}

void* PluginLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

PluginLibrary::PluginLibrary(std::string path, void* handle, VstPluginMainProc entry,
                             std::string entryName)
    : path_(std::move(path)), handle_(handle), entry_(entry), entryName_(std::move(entryName)) {}

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

}  // namespace vodrin::host
