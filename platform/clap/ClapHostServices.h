// SPDX-License-Identifier: ISC
// The host's thread-safe services a plug-in may ask for from init on:
// "clap.thread-check" and "clap.log".
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"

namespace clap {

// Two small host tables, found by id, tell the plug-in which thread role it is running in and take
// its log messages.
constexpr const char* CLAP_EXT_THREAD_CHECK = "clap.thread-check";
constexpr const char* CLAP_EXT_LOG = "clap.log";

struct clap_host_thread_check {
    bool (*is_main_thread)(const clap_host* host);
    // The audio thread is a role and not one fixed system thread, so a remembered thread id cannot
    // replace this call.
    bool (*is_audio_thread)(const clap_host* host);
};

constexpr int32_t CLAP_LOG_DEBUG = 0;
constexpr int32_t CLAP_LOG_INFO = 1;
constexpr int32_t CLAP_LOG_WARNING = 2;
constexpr int32_t CLAP_LOG_ERROR = 3;
constexpr int32_t CLAP_LOG_FATAL = 4;
// This value and the next name the side that broke the rules and are not steps above FATAL, yet a
// test such as severity >= 3 includes them.
constexpr int32_t CLAP_LOG_HOST_MISBEHAVING = 5;
constexpr int32_t CLAP_LOG_PLUGIN_MISBEHAVING = 6;

struct clap_host_log {
    void (*log)(const clap_host* host, int32_t severity, const char* message);
};

static_assert(sizeof(clap_host_thread_check) == 16, "clap_host_thread_check size");
static_assert(offsetof(clap_host_thread_check, is_audio_thread) == 8,
              "thread_check::is_audio_thread");
static_assert(sizeof(clap_host_log) == 8, "clap_host_log size");

}  // namespace clap
