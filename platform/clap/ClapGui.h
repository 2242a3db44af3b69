// SPDX-License-Identifier: ISC
// "clap.gui" (an editor embedded in the host's X11 window), and the host's
// main-thread services an editor idles by: "clap.timer-support" and
// "clap.posix-fd-support". All of it runs on the host's main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"

namespace clap {

// Describes how a plug-in and its host call each other over a C binary interface, as plain structs
// of function pointers found by the string ids below. A clap_plugin_ table is filled in by the
// plug-in and called by the host; a clap_host_ table runs the other way. An editor is created,
// sized, attached with set_parent and shown, and destroy ends it. Timers and descriptors
// registered with the host come back through on_timer and on_fd. The asserts pin the layout, since
// a shifted slot would call the wrong function.
constexpr const char* CLAP_EXT_GUI = "clap.gui";
constexpr const char* CLAP_EXT_TIMER_SUPPORT = "clap.timer-support";
constexpr const char* CLAP_EXT_POSIX_FD_SUPPORT = "clap.posix-fd-support";

// Host and plug-in are separate binaries, so these names have to be compared by their characters.
// Two equal literals may have different addresses.
constexpr const char* CLAP_WINDOW_API_X11 = "x11";
constexpr const char* CLAP_WINDOW_API_WAYLAND = "wayland";
constexpr const char* CLAP_WINDOW_API_WIN32 = "win32";
constexpr const char* CLAP_WINDOW_API_COCOA = "cocoa";

using clap_xwnd = unsigned long;

// The api string says which union member is meant, so check it before reading one. The union
// begins at byte 8 and is eight bytes wide.
struct clap_window {
    const char* api;
    union {
        void* cocoa;
        // An X window is a number passed by value, while the Cocoa and Win32 handles are pointers.
        clap_xwnd x11;
        void* win32;
        void* ptr;
    };
};

// The aspect pair is a ratio and not a size: 16 and 9 fit 800 x 450 as well as 1600 x 900. It only
// matters when preserve_aspect_ratio is set.
struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// The order of the members is the interface. A slot is found by position, so inserting or moving
// one shifts all that follow it.
struct clap_plugin_gui {
    bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
    // The host receives a pointer through api and not a copy, so the string has to outlive the
    // call. The constants above do.
    bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
    // With is_floating false the editor goes into a host window given by set_parent. With true it
    // has a window of its own, which set_transient can keep above the host's.
    bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin* plugin);
    bool (*set_scale)(const clap_plugin* plugin, double scale);
    bool (*get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin* plugin);
    bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
    // Width and height are read and written: the host passes a wished size and gets back one the
    // editor can take, to use with set_size. An editor locked to 2:1 could turn 500 x 300 into 500
    // x 250.
    bool (*adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);
    bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);
    void (*suggest_title)(const clap_plugin* plugin, const char* title);
    bool (*show)(const clap_plugin* plugin);
    bool (*hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
    void (*resize_hints_changed)(const clap_host* host);
    // False means the host refused, so the editor has to stay at its present size.
    bool (*request_resize)(const clap_host* host, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host* host);
    bool (*request_hide)(const clap_host* host);
    // When was_destroyed is true the window is already gone, and the host answers with destroy so
    // that the plug-in can release the rest.
    void (*closed)(const clap_host* host, bool was_destroyed);
};

struct clap_plugin_timer_support {
    void (*on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support {
    // The host chooses the id and writes it to timer_id. Keep it, as on_timer and unregister_timer
    // identify the timer by it.
    bool (*register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};

constexpr uint32_t CLAP_POSIX_FD_READ = 1u << 0;
constexpr uint32_t CLAP_POSIX_FD_WRITE = 1u << 1;
constexpr uint32_t CLAP_POSIX_FD_ERROR = 1u << 2;

struct clap_plugin_posix_fd_support {
    // Several bits can be set in one call, so test them with & and not ==.
    void (*on_fd)(const clap_plugin* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support {
    bool (*register_fd)(const clap_host* host, int fd, uint32_t flags);
    // Readiness is reported for as long as it lasts. A descriptor watched for writing keeps
    // firing, so drop the write bit here once nothing is left to send.
    bool (*modify_fd)(const clap_host* host, int fd, uint32_t flags);
    bool (*unregister_fd)(const clap_host* host, int fd);
};

// Holds where long has 64 bits, as on 64-bit Linux; elsewhere the build stops here.
static_assert(sizeof(clap_xwnd) == 8, "clap_xwnd is an X Window ID");
static_assert(sizeof(clap_window) == 16, "clap_window size");
static_assert(offsetof(clap_window, x11) == 8, "clap_window::x11");
// Three one-byte flags and one byte of padding, then two 32-bit numbers: 3 + 1 + 8 = 12.
static_assert(sizeof(clap_gui_resize_hints) == 12, "clap_gui_resize_hints size");
static_assert(offsetof(clap_gui_resize_hints, can_resize_vertically) == 1,
              "resize_hints::can_resize_vertically");
static_assert(offsetof(clap_gui_resize_hints, preserve_aspect_ratio) == 2,
              "resize_hints::preserve_aspect_ratio");
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_width) == 4,
              "resize_hints::aspect_ratio_width");
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_height) == 8,
              "resize_hints::aspect_ratio_height");

// Fifteen pointers of eight bytes make 120, and the last slot, hide, starts at 14 * 8 = 112.
static_assert(sizeof(clap_plugin_gui) == 120, "clap_plugin_gui size");
static_assert(offsetof(clap_plugin_gui, get_preferred_api) == 8, "gui::get_preferred_api");
static_assert(offsetof(clap_plugin_gui, create) == 16, "gui::create");
static_assert(offsetof(clap_plugin_gui, destroy) == 24, "gui::destroy");
static_assert(offsetof(clap_plugin_gui, set_scale) == 32, "gui::set_scale");
static_assert(offsetof(clap_plugin_gui, get_size) == 40, "gui::get_size");
static_assert(offsetof(clap_plugin_gui, can_resize) == 48, "gui::can_resize");
static_assert(offsetof(clap_plugin_gui, get_resize_hints) == 56, "gui::get_resize_hints");
static_assert(offsetof(clap_plugin_gui, adjust_size) == 64, "gui::adjust_size");
static_assert(offsetof(clap_plugin_gui, set_size) == 72, "gui::set_size");
static_assert(offsetof(clap_plugin_gui, set_parent) == 80, "gui::set_parent");
static_assert(offsetof(clap_plugin_gui, set_transient) == 88, "gui::set_transient");
static_assert(offsetof(clap_plugin_gui, suggest_title) == 96, "gui::suggest_title");
static_assert(offsetof(clap_plugin_gui, show) == 104, "gui::show");
static_assert(offsetof(clap_plugin_gui, hide) == 112, "gui::hide");

static_assert(sizeof(clap_host_gui) == 40, "clap_host_gui size");
static_assert(offsetof(clap_host_gui, request_resize) == 8, "host_gui::request_resize");
static_assert(offsetof(clap_host_gui, request_show) == 16, "host_gui::request_show");
static_assert(offsetof(clap_host_gui, request_hide) == 24, "host_gui::request_hide");
static_assert(offsetof(clap_host_gui, closed) == 32, "host_gui::closed");

static_assert(sizeof(clap_plugin_timer_support) == 8, "clap_plugin_timer_support size");
static_assert(sizeof(clap_host_timer_support) == 16, "clap_host_timer_support size");
static_assert(offsetof(clap_host_timer_support, unregister_timer) == 8,
              "host_timer_support::unregister_timer");
static_assert(sizeof(clap_plugin_posix_fd_support) == 8, "clap_plugin_posix_fd_support size");
static_assert(sizeof(clap_host_posix_fd_support) == 24, "clap_host_posix_fd_support size");
static_assert(offsetof(clap_host_posix_fd_support, modify_fd) == 8,
              "host_posix_fd_support::modify_fd");
static_assert(offsetof(clap_host_posix_fd_support, unregister_fd) == 16,
              "host_posix_fd_support::unregister_fd");

}  // namespace clap
