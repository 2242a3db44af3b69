// SPDX-License-Identifier: ISC
// The message format between the adapter tests and the probe effect, which
// travels through the state chunk: the probe's saved state is its record of
// what it was asked, and a chunk tagged "SCRP" is a script of commands.
#pragma once

#include <cstdint>

namespace probe {

constexpr int32_t PARAMETERS = 3;

// What every probe module calls itself; the unique ID differs per probe.
constexpr const char* NAME = "vst probe";
constexpr const char* VENDOR = "vodrin tests";
constexpr const char* PRODUCT = "vodrin tests vst probe";
constexpr int32_t VERSION = 7;
constexpr int32_t MAX_EVENTS = 32;

// Events the probe records.
enum Event : int32_t {
    EVENT_SET_PARAMETER = 1,  // index, value, (notify << 1) | fromHost
    EVENT_BEGIN_EDIT = 2,
    EVENT_END_EDIT = 3,
    EVENT_TOUCH = 4,
    EVENT_RELEASE = 5,
    EVENT_HANDLE_CALLBACK = 6,  // code in index
};

struct Record {
    int32_t kind;
    int32_t index;
    float value;
    int32_t extra;
};

// The saved state: the working channel configuration and the event record.
struct State {
    char tag[4];  // "PRBE"
    int32_t inputs;
    int32_t outputs;
    int32_t eventCount;
    Record events[MAX_EVENTS];
};

// Script commands; the probe writes each answer back into `answer`.
enum Command : int32_t {
    COMMAND_SEND_CALLBACK = 1,   // code, index, value
    COMMAND_SET_FLAGS = 2,       // code holds the extra effect flags
    COMMAND_SET_CATEGORIES = 3,  // code holds the category bits
    COMMAND_CLEAR_EVENTS = 4,
};

struct Step {
    int32_t command;
    int32_t code;
    int32_t index;
    float value;
    int32_t answer;
};

struct Script {
    char tag[4];  // "SCRP"
    int32_t stepCount;
    Step steps[8];
};

}  // namespace probe
