// SPDX-License-Identifier: ISC
// "clap.state" with its byte streams, and the small single-function
// extensions beside it: "clap.latency", "clap.tail", "clap.render".
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"

namespace clap {

// Saves and restores a plug-in's state through byte streams owned by the host, and reports
// latency, tail length and render mode. In save the plug-in pushes bytes to write; in load it
// pulls them back with read, passing the stream itself each time so that its owner can find ctx.
constexpr const char* CLAP_EXT_STATE = "clap.state";
constexpr const char* CLAP_EXT_LATENCY = "clap.latency";
constexpr const char* CLAP_EXT_TAIL = "clap.tail";
constexpr const char* CLAP_EXT_RENDER = "clap.render";

// Both may move fewer bytes than asked: loop. read answers 0 at the end, -1 on error.
struct clap_ostream {
    void* ctx;
    // The answer is the count of bytes taken. If 60 of 100 were written, go on with the remaining
    // 40 from buffer + 60.
    int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

struct clap_istream {
    void* ctx;
    int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};

struct clap_plugin_state {
    bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
    bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
    void (*mark_dirty)(const clap_host* host);
};

struct clap_plugin_latency {
    // Counted in samples, so it depends on the sample rate: 10 ms is 480 at 48 kHz and 441 at 44.1
    // kHz.
    uint32_t (*get)(const clap_plugin* plugin);
};

struct clap_host_latency {
    void (*changed)(const clap_host* host);
};

struct clap_plugin_tail {
    // Also in samples; values from INT32_MAX up mean that the tail never ends.
    uint32_t (*get)(const clap_plugin* plugin);
};

constexpr int32_t CLAP_RENDER_REALTIME = 0;
constexpr int32_t CLAP_RENDER_OFFLINE = 1;

struct clap_plugin_render {
    bool (*has_hard_realtime_requirement)(const clap_plugin* plugin);
    // False means the mode was not applied, as when a plug-in bound to real time is asked to
    // render offline.
    bool (*set)(const clap_plugin* plugin, int32_t mode);
};

static_assert(sizeof(clap_ostream) == 16, "clap_ostream size");
static_assert(offsetof(clap_ostream, write) == 8, "clap_ostream::write");
static_assert(sizeof(clap_istream) == 16, "clap_istream size");
static_assert(offsetof(clap_istream, read) == 8, "clap_istream::read");
static_assert(sizeof(clap_plugin_state) == 16, "clap_plugin_state size");
static_assert(offsetof(clap_plugin_state, load) == 8, "clap_plugin_state::load");
static_assert(sizeof(clap_host_state) == 8, "clap_host_state size");
static_assert(sizeof(clap_plugin_latency) == 8, "clap_plugin_latency size");
static_assert(sizeof(clap_host_latency) == 8, "clap_host_latency size");
static_assert(sizeof(clap_plugin_tail) == 8, "clap_plugin_tail size");
static_assert(sizeof(clap_plugin_render) == 16, "clap_plugin_render size");
static_assert(offsetof(clap_plugin_render, set) == 8, "clap_plugin_render::set");

}  // namespace clap
