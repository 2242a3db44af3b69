// SPDX-License-Identifier: ISC
// What one CLAP process call carries: the audio buffers, the event lists and
// the core events (parameter values and modulation, gestures, transport,
// notes and MIDI for recognition). Pointers in a clap_process are valid only
// during that call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ClapCore.h"

namespace clap {

// Carries one block of audio and its events between host and plug-in. The host fills a
// clap_process with buffers, transport and an input list; the plug-in reads the events through
// size and get, renders frames_count samples into the outputs, offers its own events to try_push
// and returns one of the status codes below. Events of different kinds share a list because each
// begins with the same header, whose space and type tell the reader which struct follows.
constexpr int32_t CLAP_PROCESS_ERROR = 0;
// Zero stands for failure, so a status left at 0 makes the host discard the output. The other
// codes say whether the plug-in wants to be called again.
constexpr int32_t CLAP_PROCESS_CONTINUE = 1;
constexpr int32_t CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
// Here the host goes by the length given by the "clap.tail" extension to decide how long to keep
// processing.
constexpr int32_t CLAP_PROCESS_TAIL = 3;
constexpr int32_t CLAP_PROCESS_SLEEP = 4;

// Type numbers mean something only within their space. Check space_id first, or a foreign event of
// type 5 would be read as a parameter value.
constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
constexpr uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
constexpr uint16_t CLAP_EVENT_NOTE_END = 3;
constexpr uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
// A begin and an end enclose the value changes of one user action, such as a knob drag, so each
// begin needs its end.
constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
constexpr uint16_t CLAP_EVENT_MIDI = 10;
constexpr uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
constexpr uint16_t CLAP_EVENT_MIDI2 = 12;

// This is the first member of each event struct, so a header pointer can be cast to the full event
// once space_id and type have been checked. The size lets a reader skip or copy an event it does
// not know.
struct clap_event_header {
    uint32_t size;  // the whole event, header included
    uint32_t time;  // sample offset within the block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

struct clap_event_param_value {
    clap_event_header header;
    clap_id param_id;
    void* cookie;
    // This field, port_index, channel and key narrow the event to certain notes. A value of -1
    // matches anything, so -1 in all four addresses the parameter as a whole.
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;  // plain, in the parameter's own range
};

// Has the same layout as clap_event_param_value, but the last field is an offset and not a new
// value. With a value of 0.5 and an amount of 0.2 the plug-in plays 0.7, and the stored value
// stays 0.5.
struct clap_event_param_mod {
    clap_event_header header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double amount;
};

struct clap_event_param_gesture {
    clap_event_header header;
    clap_id param_id;
};

// The HAS_ bits say which transport fields are filled in. Test them first: without HAS_TEMPO, for
// one, tempo means nothing.
constexpr uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1u << 0;
constexpr uint32_t CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1;
constexpr uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2;
constexpr uint32_t CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3;
constexpr uint32_t CLAP_TRANSPORT_IS_PLAYING = 1u << 4;
constexpr uint32_t CLAP_TRANSPORT_IS_RECORDING = 1u << 5;
constexpr uint32_t CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6;
constexpr uint32_t CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7;

// Fixed point: value * 2^31.
using clap_beattime = int64_t;
using clap_sectime = int64_t;

struct clap_event_transport {
    clap_event_header header;
    // The transport bits above. The flags inside header are a separate set, for IS_LIVE and
    // DONT_RECORD.
    uint32_t flags;
    // Position 1.5 beats is stored as 1.5 * 2147483648 = 3221225472. Divide by 2^31 as a double,
    // since an integer division would drop the fraction.
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;
    // Tempo change per sample, valid until the next transport event: 0.001 raises the tempo by
    // 0.256 over 256 samples.
    double tempo_inc;
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

// Both callbacks take the list itself as first argument, which is how the owner reaches its ctx.
struct clap_input_events {
    void* ctx;
    uint32_t (*size)(const clap_input_events* list);
    // Valid indices run from 0 to size - 1. Events come sorted by time, so a block can be rendered
    // in pieces from one event to the next.
    const clap_event_header* (*get)(const clap_input_events* list, uint32_t index);
};

struct clap_output_events {
    void* ctx;
    // The host copies the event; false when it could not take it.
    bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};

// One port's channels. Samples are in data32 or in data64, as float or double, and are addressed
// as data32[channel][frame].
struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // Bit n set means that channel n holds one value for the whole block, so 3 marks both channels
    // of a stereo port. It is a hint: the samples still have to be written in full.
    uint64_t constant_mask;
};

struct clap_process {
    // Counts samples steadily across calls, and is -1 when the host has no such counter.
    int64_t steady_time;
    uint32_t frames_count;
    // Null when the host runs without a transport, so test it before reading.
    const clap_event_transport* transport;
    // The buffer structs are const on the input side only. The plug-in may set constant_mask on
    // its outputs.
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

static_assert(sizeof(clap_event_header) == 16, "clap_event_header size");
static_assert(offsetof(clap_event_header, time) == 4, "clap_event_header::time");
static_assert(offsetof(clap_event_header, space_id) == 8, "clap_event_header::space_id");
static_assert(offsetof(clap_event_header, type) == 10, "clap_event_header::type");
static_assert(offsetof(clap_event_header, flags) == 12, "clap_event_header::flags");

// Two gaps align the 8-byte fields: param_id ends at 20 and cookie starts at 24, key ends at 42
// and value starts at 48.
static_assert(sizeof(clap_event_param_value) == 56, "clap_event_param_value size");
static_assert(offsetof(clap_event_param_value, param_id) == 16, "param_value::param_id");
static_assert(offsetof(clap_event_param_value, cookie) == 24, "param_value::cookie");
static_assert(offsetof(clap_event_param_value, note_id) == 32, "param_value::note_id");
static_assert(offsetof(clap_event_param_value, port_index) == 36, "param_value::port_index");
static_assert(offsetof(clap_event_param_value, channel) == 38, "param_value::channel");
static_assert(offsetof(clap_event_param_value, key) == 40, "param_value::key");
static_assert(offsetof(clap_event_param_value, value) == 48, "param_value::value");
static_assert(sizeof(clap_event_param_mod) == 56, "clap_event_param_mod size");
static_assert(offsetof(clap_event_param_mod, param_id) == 16, "param_mod::param_id");
static_assert(offsetof(clap_event_param_mod, cookie) == 24, "param_mod::cookie");
static_assert(offsetof(clap_event_param_mod, note_id) == 32, "param_mod::note_id");
static_assert(offsetof(clap_event_param_mod, port_index) == 36, "param_mod::port_index");
static_assert(offsetof(clap_event_param_mod, channel) == 38, "param_mod::channel");
static_assert(offsetof(clap_event_param_mod, key) == 40, "param_mod::key");
static_assert(offsetof(clap_event_param_mod, amount) == 48, "param_mod::amount");
// 16 + 4 = 20, with no padding since no field is wider than 32 bits.
static_assert(sizeof(clap_event_param_gesture) == 20, "clap_event_param_gesture size");
static_assert(offsetof(clap_event_param_gesture, param_id) == 16, "param_gesture::param_id");

// Four bytes of padding follow flags, so the 64-bit fields start at 24; the last three fields fill
// bytes 96 to 103.
static_assert(sizeof(clap_event_transport) == 104, "clap_event_transport size");
static_assert(offsetof(clap_event_transport, flags) == 16, "transport::flags");
static_assert(offsetof(clap_event_transport, song_pos_beats) == 24, "transport::song_pos_beats");
static_assert(offsetof(clap_event_transport, song_pos_seconds) == 32,
              "transport::song_pos_seconds");
static_assert(offsetof(clap_event_transport, tempo) == 40, "transport::tempo");
static_assert(offsetof(clap_event_transport, tempo_inc) == 48, "transport::tempo_inc");
static_assert(offsetof(clap_event_transport, loop_start_beats) == 56,
              "transport::loop_start_beats");
static_assert(offsetof(clap_event_transport, loop_end_beats) == 64, "transport::loop_end_beats");
static_assert(offsetof(clap_event_transport, loop_start_seconds) == 72,
              "transport::loop_start_seconds");
static_assert(offsetof(clap_event_transport, loop_end_seconds) == 80,
              "transport::loop_end_seconds");
static_assert(offsetof(clap_event_transport, bar_start) == 88, "transport::bar_start");
static_assert(offsetof(clap_event_transport, bar_number) == 96, "transport::bar_number");
static_assert(offsetof(clap_event_transport, tsig_num) == 100, "transport::tsig_num");
static_assert(offsetof(clap_event_transport, tsig_denom) == 102, "transport::tsig_denom");

static_assert(sizeof(clap_input_events) == 24, "clap_input_events size");
static_assert(offsetof(clap_input_events, size) == 8, "clap_input_events::size");
static_assert(offsetof(clap_input_events, get) == 16, "clap_input_events::get");
static_assert(sizeof(clap_output_events) == 16, "clap_output_events size");
static_assert(offsetof(clap_output_events, try_push) == 8, "clap_output_events::try_push");

static_assert(sizeof(clap_audio_buffer) == 32, "clap_audio_buffer size");
static_assert(offsetof(clap_audio_buffer, data64) == 8, "clap_audio_buffer::data64");
static_assert(offsetof(clap_audio_buffer, channel_count) == 16, "clap_audio_buffer::channel_count");
static_assert(offsetof(clap_audio_buffer, latency) == 20, "clap_audio_buffer::latency");
static_assert(offsetof(clap_audio_buffer, constant_mask) == 24, "clap_audio_buffer::constant_mask");

// Padding after frames_count puts the first pointer at 16. The two counts share the eight bytes
// from 40, so in_events follows at 48.
static_assert(sizeof(clap_process) == 64, "clap_process size");
static_assert(offsetof(clap_process, frames_count) == 8, "clap_process::frames_count");
static_assert(offsetof(clap_process, transport) == 16, "clap_process::transport");
static_assert(offsetof(clap_process, audio_inputs) == 24, "clap_process::audio_inputs");
static_assert(offsetof(clap_process, audio_outputs) == 32, "clap_process::audio_outputs");
static_assert(offsetof(clap_process, audio_inputs_count) == 40, "clap_process::audio_inputs_count");
static_assert(offsetof(clap_process, audio_outputs_count) == 44,
              "clap_process::audio_outputs_count");
static_assert(offsetof(clap_process, in_events) == 48, "clap_process::in_events");
static_assert(offsetof(clap_process, out_events) == 56, "clap_process::out_events");

}  // namespace clap
