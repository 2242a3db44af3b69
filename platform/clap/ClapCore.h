// SPDX-License-Identifier: ISC
// The core of the CLAP binary interface on Linux x86_64: versions, the entry
// symbol's table, the plug-in factory and descriptor, and the plug-in and host
// tables. Plain C structures of function pointers, each function taking its
// table's owner first; every size and offset is checked below.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

using clap_id = uint32_t;
// All bits set, so 0 remains usable as an ordinary id.
constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;

// Array capacities in bytes: 256 leaves room for 255 characters and the terminator.
constexpr uint32_t CLAP_NAME_SIZE = 256;
constexpr uint32_t CLAP_PATH_SIZE = 1024;

struct clap_version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// The version we declare in the entry and in every descriptor.
constexpr clap_version CLAP_VERSION_DECLARED = {1, 1, 6};

// 0.x were pre-releases: a side is compatible from 1.0 on.
constexpr bool clap_version_is_compatible(const clap_version& v) {
    // Only the major number counts: 0.26.0 is refused, while 1.0.0 and 1.1.6 pass.
    return v.major >= 1;
}

// The table a host finds in the binary. init comes before get_factory, and deinit comes last.
struct clap_plugin_entry {
    // The type is qualified because the member has the same name and would otherwise hide it.
    clap::clap_version clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    // Untyped, since the id decides which table is returned; the caller casts it to the matching
    // structure.
    const void* (*get_factory)(const char* factory_id);
};

// Holds pointers only, so the strings and the feature list must outlive the descriptor's use by
// the host.
struct clap_plugin_descriptor {
    clap::clap_version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;  // null-terminated
};

// The host's side of the connection, handed to create_plugin. Functions get the table itself back,
// and the host finds its own object through host_data.
struct clap_host {
    clap::clap_version clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host* host, const char* extension_id);
    void (*request_restart)(const clap_host* host);
    void (*request_process)(const clap_host* host);
    void (*request_callback)(const clap_host* host);
};

// Declared only: the table below needs just a pointer to it, so the core does not depend on the
// processing structures.
struct clap_process;

// One plug-in instance. The calls nest: init, activate, start_processing, any number of process
// calls, then stop_processing, deactivate and destroy. plugin_data leads the plug-in's functions
// back to their own object.
struct clap_plugin {
    const clap_plugin_descriptor* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin* plugin);
    void (*destroy)(const clap_plugin* plugin);
    // Block sizes given to process stay between min_frames and max_frames until deactivate, so
    // buffers can be allocated here.
    bool (*activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames,
                     uint32_t max_frames);
    void (*deactivate)(const clap_plugin* plugin);
    bool (*start_processing)(const clap_plugin* plugin);
    void (*stop_processing)(const clap_plugin* plugin);
    void (*reset)(const clap_plugin* plugin);
    int32_t (*process)(const clap_plugin* plugin, const clap_process* process);
    const void* (*get_extension)(const clap_plugin* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin* plugin);
};

// Passed to get_factory, whose result is then a clap_plugin_factory.
constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";

// Indexes run from 0 to the count less one. The descriptor's id is what create_plugin takes as
// plugin_id.
struct clap_plugin_factory {
    uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                           uint32_t index);
    // The new instance still needs init, and its own destroy releases it.
    const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                        const char* plugin_id);
};

// The checks from here on stop the build when a layout changes. Reordering, inserting or resizing
// a field would make one side call or read the wrong slot of the other's table.
static_assert(sizeof(bool) == 1, "CLAP's bool is one byte");
static_assert(sizeof(clap_version) == 12, "clap_version size");
static_assert(offsetof(clap_version, minor) == 4 && offsetof(clap_version, revision) == 8,
              "clap_version fields");

// The version takes 12 bytes and 4 bytes of padding align the first pointer, hence init at 16.
// Three pointers of 8 bytes then give 16 + 24 = 40.
static_assert(sizeof(clap_plugin_entry) == 40, "clap_plugin_entry size");
static_assert(offsetof(clap_plugin_entry, init) == 16, "clap_plugin_entry::init");
static_assert(offsetof(clap_plugin_entry, deinit) == 24, "clap_plugin_entry::deinit");
static_assert(offsetof(clap_plugin_entry, get_factory) == 32, "clap_plugin_entry::get_factory");

// No version in front, so the pointers start at 0: 3 × 8 = 24.
static_assert(sizeof(clap_plugin_factory) == 24, "clap_plugin_factory size");
static_assert(offsetof(clap_plugin_factory, get_plugin_descriptor) == 8,
              "clap_plugin_factory::get_plugin_descriptor");
static_assert(offsetof(clap_plugin_factory, create_plugin) == 16,
              "clap_plugin_factory::create_plugin");

// Nine pointers after the padded version: 16 + 9 × 8 = 88.
static_assert(sizeof(clap_plugin_descriptor) == 88, "clap_plugin_descriptor size");
static_assert(offsetof(clap_plugin_descriptor, id) == 16, "clap_plugin_descriptor::id");
static_assert(offsetof(clap_plugin_descriptor, name) == 24, "clap_plugin_descriptor::name");
static_assert(offsetof(clap_plugin_descriptor, vendor) == 32, "clap_plugin_descriptor::vendor");
static_assert(offsetof(clap_plugin_descriptor, url) == 40, "clap_plugin_descriptor::url");
static_assert(offsetof(clap_plugin_descriptor, manual_url) == 48,
              "clap_plugin_descriptor::manual_url");
static_assert(offsetof(clap_plugin_descriptor, support_url) == 56,
              "clap_plugin_descriptor::support_url");
static_assert(offsetof(clap_plugin_descriptor, version) == 64, "clap_plugin_descriptor::version");
static_assert(offsetof(clap_plugin_descriptor, description) == 72,
              "clap_plugin_descriptor::description");
static_assert(offsetof(clap_plugin_descriptor, features) == 80, "clap_plugin_descriptor::features");

// Twelve pointers and nothing else: 12 × 8 = 96. The version is reached through desc.
static_assert(sizeof(clap_plugin) == 96, "clap_plugin size");
static_assert(offsetof(clap_plugin, plugin_data) == 8, "clap_plugin::plugin_data");
static_assert(offsetof(clap_plugin, init) == 16, "clap_plugin::init");
static_assert(offsetof(clap_plugin, destroy) == 24, "clap_plugin::destroy");
static_assert(offsetof(clap_plugin, activate) == 32, "clap_plugin::activate");
static_assert(offsetof(clap_plugin, deactivate) == 40, "clap_plugin::deactivate");
static_assert(offsetof(clap_plugin, start_processing) == 48, "clap_plugin::start_processing");
static_assert(offsetof(clap_plugin, stop_processing) == 56, "clap_plugin::stop_processing");
static_assert(offsetof(clap_plugin, reset) == 64, "clap_plugin::reset");
static_assert(offsetof(clap_plugin, process) == 72, "clap_plugin::process");
static_assert(offsetof(clap_plugin, get_extension) == 80, "clap_plugin::get_extension");
static_assert(offsetof(clap_plugin, on_main_thread) == 88, "clap_plugin::on_main_thread");

// Same size as the descriptor, 16 + 9 × 8 = 88, but four of the nine pointers are functions, from
// offset 56 on.
static_assert(sizeof(clap_host) == 88, "clap_host size");
static_assert(offsetof(clap_host, host_data) == 16, "clap_host::host_data");
static_assert(offsetof(clap_host, name) == 24, "clap_host::name");
static_assert(offsetof(clap_host, vendor) == 32, "clap_host::vendor");
static_assert(offsetof(clap_host, url) == 40, "clap_host::url");
static_assert(offsetof(clap_host, version) == 48, "clap_host::version");
static_assert(offsetof(clap_host, get_extension) == 56, "clap_host::get_extension");
static_assert(offsetof(clap_host, request_restart) == 64, "clap_host::request_restart");
static_assert(offsetof(clap_host, request_process) == 72, "clap_host::request_process");
static_assert(offsetof(clap_host, request_callback) == 80, "clap_host::request_callback");

}  // namespace clap
