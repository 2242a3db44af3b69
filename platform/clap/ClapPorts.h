// SPDX-License-Identifier: ISC
// "clap.audio-ports": the plug-in's audio ports (main thread, only while
// deactivated), and the note-ports info for recognition only: an effect
// offers no note ports, so hosts treat it as an audio effect.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"

namespace clap {

// Tells the host how many audio ports a plug-in has and what each one carries. The host asks count
// for one direction, then calls get for each index below it, and the plug-in fills in the caller's
// struct. The port descriptions decide how the buffers of a process call are laid out.
constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";
constexpr const char* CLAP_EXT_NOTE_PORTS = "clap.note-ports";

// Port types are strings, to be compared by content.
constexpr const char* CLAP_PORT_MONO = "mono";
constexpr const char* CLAP_PORT_STEREO = "stereo";

constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
// Only a port with this bit may be handed double buffers; without it the samples are float.
constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

struct clap_audio_port_info {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    // A pointer and not an inline array like name, so the text has to outlive the get call.
    const char* port_type;
    // The id of a port in the opposite direction that may share its buffer with this one. The
    // invalid id means no sharing; with a pair, input samples can be overwritten as output is
    // written.
    clap_id in_place_pair;
};

struct clap_plugin_audio_ports {
    // Inputs and outputs are counted apart, and the indices for get start from 0 in each
    // direction.
    uint32_t (*count)(const clap_plugin* plugin, bool is_input);
    bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input,
                clap_audio_port_info* info);
};

struct clap_host_audio_ports {
    bool (*is_rescan_flag_supported)(const clap_host* host, uint32_t flag);
    void (*rescan)(const clap_host* host, uint32_t flags);
};

struct clap_note_port_info {
    clap_id id;
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
};

// The fields end at 284: four bytes of padding before port_type align the pointer, and four more
// at the end round the size up to 288.
static_assert(sizeof(clap_audio_port_info) == 288, "clap_audio_port_info size");
static_assert(offsetof(clap_audio_port_info, name) == 4, "audio_port_info::name");
static_assert(offsetof(clap_audio_port_info, flags) == 260, "audio_port_info::flags");
static_assert(offsetof(clap_audio_port_info, channel_count) == 264,
              "audio_port_info::channel_count");
static_assert(offsetof(clap_audio_port_info, port_type) == 272, "audio_port_info::port_type");
static_assert(offsetof(clap_audio_port_info, in_place_pair) == 280,
              "audio_port_info::in_place_pair");
static_assert(sizeof(clap_plugin_audio_ports) == 16, "clap_plugin_audio_ports size");
static_assert(offsetof(clap_plugin_audio_ports, get) == 8, "clap_plugin_audio_ports::get");
static_assert(sizeof(clap_host_audio_ports) == 16, "clap_host_audio_ports size");
static_assert(offsetof(clap_host_audio_ports, rescan) == 8, "clap_host_audio_ports::rescan");
// Nothing here is wider than 32 bits, so there is no padding: 3 * 4 + 256 = 268.
static_assert(sizeof(clap_note_port_info) == 268, "clap_note_port_info size");
static_assert(offsetof(clap_note_port_info, supported_dialects) == 4,
              "note_port_info::supported_dialects");
static_assert(offsetof(clap_note_port_info, preferred_dialect) == 8,
              "note_port_info::preferred_dialect");
static_assert(offsetof(clap_note_port_info, name) == 12, "note_port_info::name");

}  // namespace clap
