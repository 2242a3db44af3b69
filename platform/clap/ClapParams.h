// SPDX-License-Identifier: ISC
// "clap.params": parameters with plain values (the parameter's own range and
// unit, as double), their texts, and the flush that applies events while not
// processing; and the host's side of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"
#include "ClapProcess.h"

namespace clap {

// Lets the host list, read, format and change a plug-in's parameters. The host walks the indices
// from 0 to count - 1 with get_info, and from then on names a parameter by the id found there. New
// values arrive as events, through the process call or through flush, and the plug-in reports its
// own changes in the output list. In the other direction clap_host_params tells the host that what
// it has read is out of date.
constexpr const char* CLAP_EXT_PARAMS = "clap.params";

// These bits are combined with |: a stepped parameter that can be automated has 1 + 32 = 33.
constexpr uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
constexpr uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
constexpr uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
constexpr uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
constexpr uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8;
constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1u << 11;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1u << 12;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1u << 13;
constexpr uint32_t CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1u << 14;
// While the plug-in is active, changes to such a parameter have to go through the process call and
// not through flush.
constexpr uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
// IS_ENUM (1 << 16) came with 1.1.10; hosts built on 1.1.6 do not know it.

struct clap_param_info {
    // Saved projects and automation refer to this id, so it has to stay the same between releases,
    // while the index may change.
    clap_id id;
    uint32_t flags;
    // The host hands this pointer back in parameter events, which saves a lookup by id. It may
    // come back null, so the lookup by param_id is still needed.
    void* cookie;
    char name[CLAP_NAME_SIZE];
    // A path with / between its parts, by which a host can group parameters.
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params {
    uint32_t (*count)(const clap_plugin* plugin);
    bool (*get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* info);
    bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* value);
    // The capacity counts the terminating zero, so 16 leaves room for 15 characters.
    bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* text,
                          uint32_t capacity);
    bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* text,
                          double* value);
    // Must not run at the same time as the process call, since both apply parameter events.
    void (*flush)(const clap_plugin* plugin, const clap_input_events* in,
                  const clap_output_events* out);
};

constexpr uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
constexpr uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
constexpr uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
// Covers changes as deep as parameters added or removed, so it may be used only while the plug-in
// is deactivated.
constexpr uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

constexpr uint32_t CLAP_PARAM_CLEAR_ALL = 1u << 0;
constexpr uint32_t CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
constexpr uint32_t CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

struct clap_host_params {
    void (*rescan)(const clap_host* host, uint32_t flags);
    void (*clear)(const clap_host* host, clap_id param_id, uint32_t flags);
    void (*request_flush)(const clap_host* host);
};

// 4 + 4 + 8 bytes, then 256 for the name, 1024 for the module and three doubles: 16 + 1280 + 24 =
// 1320. A change to either text size constant fails here.
static_assert(sizeof(clap_param_info) == 1320, "clap_param_info size");
static_assert(offsetof(clap_param_info, flags) == 4, "param_info::flags");
static_assert(offsetof(clap_param_info, cookie) == 8, "param_info::cookie");
static_assert(offsetof(clap_param_info, name) == 16, "param_info::name");
static_assert(offsetof(clap_param_info, module) == 272, "param_info::module");
static_assert(offsetof(clap_param_info, min_value) == 1296, "param_info::min_value");
static_assert(offsetof(clap_param_info, max_value) == 1304, "param_info::max_value");
static_assert(offsetof(clap_param_info, default_value) == 1312, "param_info::default_value");

static_assert(sizeof(clap_plugin_params) == 48, "clap_plugin_params size");
static_assert(offsetof(clap_plugin_params, get_info) == 8, "params::get_info");
static_assert(offsetof(clap_plugin_params, get_value) == 16, "params::get_value");
static_assert(offsetof(clap_plugin_params, value_to_text) == 24, "params::value_to_text");
static_assert(offsetof(clap_plugin_params, text_to_value) == 32, "params::text_to_value");
static_assert(offsetof(clap_plugin_params, flush) == 40, "params::flush");

static_assert(sizeof(clap_host_params) == 24, "clap_host_params size");
static_assert(offsetof(clap_host_params, clear) == 8, "host_params::clear");
static_assert(offsetof(clap_host_params, request_flush) == 16, "host_params::request_flush");

}  // namespace clap
