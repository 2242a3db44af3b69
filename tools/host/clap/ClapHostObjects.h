// SPDX-License-Identifier: ISC
// The host's side of CLAP for our tools and tests: the clap_host table with
// the services a plug-in may ask for (thread-check, log, params, state,
// latency, gui, timer-support, posix-fd-support), which record what the
// plug-in asked so that a test can see it and a tool can honour it; and the
// event lists of one process or flush call. A host made as a scanner offers
// no extension at all, as plug-in scanners do.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Clap.h"

namespace vodrin::claphost {

struct ClapHostServices;

class ClapHost {
public:
    // offerExtensions false: every get_extension answers null.
    explicit ClapHost(bool offerExtensions = true);
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;

    const clap::clap_host* table() const { return &host; }

    // The thread that made the host is its main thread; the audio thread is
    // the one inside a process call.
    void enterAudioThread() { audioThread = std::this_thread::get_id(); }
    void leaveAudioThread() { audioThread = std::thread::id(); }

    struct Timer {
        clap::clap_id id;
        uint32_t periodMs;
    };
    struct Descriptor {
        int fd;
        uint32_t flags;
    };

    // What the plug-in asked of the host, in the order asked.
    std::vector<std::string> logMessages;
    std::vector<Timer> timers;
    std::vector<Descriptor> descriptors;
    std::vector<uint32_t> paramsRescans;
    int flushRequests = 0;
    int restartRequests = 0;
    int processRequests = 0;
    int callbackRequests = 0;
    int dirtyMarks = 0;
    int latencyChanges = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    // Calls the plug-in made from a thread the rules do not allow.
    int wrongThreadCalls = 0;

private:
    friend struct ClapHostServices;
    static const void* getExtension(const clap::clap_host* host, const char* id);
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }
    void checkMainThread() {
        if (!isMainThread()) ++wrongThreadCalls;
    }

    clap::clap_host host{};
    bool offers;
    std::thread::id mainThread;
    std::thread::id audioThread;
    clap::clap_id nextTimerId = 1;
};

// The host's input events of one call: parameter values, in time order as added.
class ClapInputEvents {
public:
    ClapInputEvents();
    // Capacity reserved up front, so that adding on the audio thread allocates nothing.
    void reserve(size_t events) { values.reserve(events); }
    void addValue(clap::clap_id id, uint32_t time, double value);
    void clear() { values.clear(); }
    bool empty() const { return values.empty(); }
    const clap::clap_input_events* list() const { return &events; }

private:
    static uint32_t size(const clap::clap_input_events* list);
    static const clap::clap_event_header* get(const clap::clap_input_events* list, uint32_t index);

    clap::clap_input_events events{};
    std::vector<clap::clap_event_param_value> values;
};

// What the plug-in pushed in one call, copied.
class ClapOutputEvents {
public:
    ClapOutputEvents() : ClapOutputEvents(64) {}
    explicit ClapOutputEvents(size_t reserved);
    struct Event {
        uint16_t type;
        uint32_t time;
        clap::clap_id id;
        double value;  // a value event's value, else 0
    };
    std::vector<Event> events;
    const clap::clap_output_events* list() const { return &output; }

private:
    static bool tryPush(const clap::clap_output_events* list, const clap::clap_event_header* event);
    clap::clap_output_events output{};
};

}  // namespace vodrin::claphost
