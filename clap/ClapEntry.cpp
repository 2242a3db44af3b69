// SPDX-License-Identifier: ISC
// The module's one exported symbol, clap_entry, and its plug-in factory:
// one plug-in, described from the effect's identity.
#include <cstring>
#include <new>

#include "Clap.h"
#include "ClapInstance.h"
#include "QNPluginIdentity.h"

namespace clapadapter {

using namespace clap;

namespace {

// The null pointer ends the list: a host gets no count with it and reads up to there.
const char* const FEATURES[] = {"audio-effect", "equalizer", "stereo", nullptr};

const clap_plugin_descriptor& descriptor() {
    // Built on the first call and kept for the life of the module, so the address given to the
    // host and to each instance stays valid.
    static const clap_plugin_descriptor described = [] {
        const QNPluginIdentity& identity = getQNPluginIdentity();
        clap_plugin_descriptor d{};
        d.clap_version = CLAP_VERSION_DECLARED;
        // Falls back to a non-null string, so hasPlugin() can read its first character and
        // factoryCreate() can compare it without a null test.
        d.id = identity.reverseDomainID != nullptr ? identity.reverseDomainID : "";
        d.name = identity.name;
        d.vendor = identity.vendor != nullptr ? identity.vendor : "";
        d.url = "";
        d.manual_url = "";
        d.support_url = "";
        d.version = identity.versionText;
        d.description = identity.product != nullptr ? identity.product : "";
        d.features = FEATURES;
        return d;
    }();
    return described;
}

// A build whose identity has no reverse-domain ID offers no plug-in.
bool hasPlugin() {
    return descriptor().id[0] != 0;
}

uint32_t factoryPluginCount(const clap_plugin_factory*) {
    return hasPlugin() ? 1u : 0u;
}

const clap_plugin_descriptor* factoryDescriptor(const clap_plugin_factory*, uint32_t index) {
    // With a count of at most 1, index 0 is the one that can be valid; index 1 gives null.
    return index == 0 && hasPlugin() ? &descriptor() : nullptr;
}

const clap_plugin* factoryCreate(const clap_plugin_factory*, const clap_host* host,
                                 const char* pluginId) {
    // The null tests come first because the later operands read through host and pluginId.
    if (host == nullptr || pluginId == nullptr || !hasPlugin() ||
        !clap_version_is_compatible(host->clap_version) ||
        std::strcmp(pluginId, descriptor().id) != 0)
        return nullptr;
    try {
        // The host holds the new instance through its table and ends it with the table's destroy,
        // which deletes it. The constructor throws when no effect can be made, and the catch turns
        // that into null, since an exception must not pass through a C call.
        return (new ClapInstance(host, &descriptor()))->table();
    } catch (...) {
        return nullptr;
    }
}

const clap_plugin_factory FACTORY = {factoryPluginCount, factoryDescriptor, factoryCreate};

bool entryInit(const char*) {
    // Nothing needs setting up: the descriptor is built when it is first asked for, and the
    // module's path is not used.
    return true;
}

void entryDeinit() {}

const void* entryGetFactory(const char* factoryId) {
    if (factoryId == nullptr || std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) != 0) return nullptr;
    return &FACTORY;
}

}  // namespace

}  // namespace clapadapter

extern "C" {
// In C++ a const object at namespace scope has internal linkage by default; this extern
// declaration makes the symbol visible to the host's lookup by name.
__attribute__((visibility("default"))) extern const clap::clap_plugin_entry clap_entry;
const clap::clap_plugin_entry clap_entry = {clap::CLAP_VERSION_DECLARED, clapadapter::entryInit,
                                            clapadapter::entryDeinit, clapadapter::entryGetFactory};
}
