// SPDX-License-Identifier: ISC
#include "ClapHostObjects.h"

#include <cstring>

namespace vodrin::claphost {

using namespace clap;

namespace {

// Implements the C function tables that a CLAP plug-in calls, and the event lists it reads and
// fills during a call. The constructors store the object's address in the table (host_data or
// ctx), and the static functions cast it back to reach their object, so an object must stay at its
// address while a plug-in holds its table. Services mostly record a request in ClapHost's public
// fields and leave acting on it to the host's owner. getExtension hands out the constant tables,
// which are shared by all hosts.
ClapHost& owner(const clap_host* host) {
    return *static_cast<ClapHost*>(host->host_data);
}

}  // namespace

// The host's services; each records what was asked.
struct ClapHostServices {
    static bool isMain(const clap_host* h) { return owner(h).isMainThread(); }
    static bool isAudio(const clap_host* h) {
        // After leaveAudioThread the stored id is the default one, which belongs to no running
        // thread, so the answer is then false for everyone.
        return std::this_thread::get_id() == owner(h).audioThread;
    }
    static void log(const clap_host* h, int32_t severity, const char* message) {
        owner(h).logMessages.push_back(std::to_string(severity) + ": " +
                                       (message != nullptr ? message : "(null)"));
    }
    static void rescan(const clap_host* h, uint32_t flags) {
        // A call from the wrong thread is counted and still recorded, so both facts can be seen
        // afterwards.
        owner(h).checkMainThread();
        owner(h).paramsRescans.push_back(flags);
    }
    static void clear(const clap_host* h, clap_id, uint32_t) { owner(h).checkMainThread(); }
    static void requestFlush(const clap_host* h) {
        // The reverse of the other checks: CLAP allows this request from threads other than the
        // audio thread, so only that one counts as wrong.
        if (isAudio(h)) ++owner(h).wrongThreadCalls;
        ++owner(h).flushRequests;
    }
    static void markDirty(const clap_host* h) {
        owner(h).checkMainThread();
        ++owner(h).dirtyMarks;
    }
    static void latencyChanged(const clap_host* h) {
        owner(h).checkMainThread();
        ++owner(h).latencyChanges;
    }
    static void resizeHintsChanged(const clap_host*) {}
    static bool requestResize(const clap_host* h, uint32_t w, uint32_t hgt) {
        owner(h).resizeRequests.emplace_back(w, hgt);
        // The wish is recorded, but false tells the plug-in that the new size is not granted.
        return false;
    }
    static bool requestShow(const clap_host*) { return false; }
    static bool requestHide(const clap_host*) { return false; }
    static void closed(const clap_host*, bool) {}
    static bool registerTimer(const clap_host* h, uint32_t period, clap_id* id) {
        ClapHost& host = owner(h);
        host.checkMainThread();
        if (id == nullptr) return false;
        *id = host.nextTimerId++;
        // Ids count up from 1 and are not handed back on unregistering, so an old id does not come
        // to mean a newer timer.
        host.timers.push_back({*id, period});
        return true;
    }
    static bool unregisterTimer(const clap_host* h, clap_id id) {
        ClapHost& host = owner(h);
        host.checkMainThread();
        for (auto t = host.timers.begin(); t != host.timers.end(); ++t)
            if (t->id == id) {
                // Erasing makes the iterator invalid, so the loop must be left at once.
                host.timers.erase(t);
                return true;
            }
        return false;
    }
    static bool registerFd(const clap_host* h, int fd, uint32_t flags) {
        ClapHost& host = owner(h);
        host.checkMainThread();
        // One entry per descriptor: a second registration is refused, and its flags are changed
        // through modifyFd instead.
        for (const auto& d : host.descriptors)
            if (d.fd == fd) return false;
        host.descriptors.push_back({fd, flags});
        return true;
    }
    static bool modifyFd(const clap_host* h, int fd, uint32_t flags) {
        for (auto& d : owner(h).descriptors)
            if (d.fd == fd) {
                d.flags = flags;
                return true;
            }
        return false;
    }
    static bool unregisterFd(const clap_host* h, int fd) {
        ClapHost& host = owner(h);
        host.checkMainThread();
        for (auto d = host.descriptors.begin(); d != host.descriptors.end(); ++d)
            if (d->fd == fd) {
                // As with timers, return straight after erasing; false below means the descriptor
                // was not registered.
                host.descriptors.erase(d);
                return true;
            }
        return false;
    }
    static void requestRestart(const clap_host* h) { ++owner(h).restartRequests; }
    static void requestProcess(const clap_host* h) { ++owner(h).processRequests; }
    static void requestCallback(const clap_host* h) { ++owner(h).callbackRequests; }
};

namespace {

// These tables are filled by position, so the functions must stand in the order of the CLAP
// struct's members. isMain and isAudio have the same signature: swapped, they would still compile
// and give wrong answers.
const clap_host_thread_check THREAD_CHECK = {ClapHostServices::isMain, ClapHostServices::isAudio};
const clap_host_log LOG = {ClapHostServices::log};
const clap_host_params PARAMS = {ClapHostServices::rescan, ClapHostServices::clear,
                                 ClapHostServices::requestFlush};
const clap_host_state STATE = {ClapHostServices::markDirty};
const clap_host_latency LATENCY = {ClapHostServices::latencyChanged};
const clap_host_gui GUI = {ClapHostServices::resizeHintsChanged, ClapHostServices::requestResize,
                           ClapHostServices::requestShow, ClapHostServices::requestHide,
                           ClapHostServices::closed};
const clap_host_timer_support TIMERS = {ClapHostServices::registerTimer,
                                        ClapHostServices::unregisterTimer};
const clap_host_posix_fd_support DESCRIPTORS = {
    ClapHostServices::registerFd, ClapHostServices::modifyFd, ClapHostServices::unregisterFd};

}  // namespace

// The thread that runs this becomes the main thread for the later checks, so make the host on the
// thread that will load and drive the plug-in.
ClapHost::ClapHost(bool offerExtensions)
    : offers(offerExtensions), mainThread(std::this_thread::get_id()) {
    host.clap_version = CLAP_VERSION_DECLARED;
    // The way back from the C table to this object; this is why copying is deleted.
    host.host_data = this;
    host.name = "vodrin";
    host.vendor = "zorvan";
    host.url = "";
    host.version = "1.0.0";
    host.get_extension = getExtension;
    host.request_restart = ClapHostServices::requestRestart;
    host.request_process = ClapHostServices::requestProcess;
    host.request_callback = ClapHostServices::requestCallback;
}

const void* ClapHost::getExtension(const clap_host* h, const char* id) {
    // The null test must come first, since owner reads through the pointer. A scanner host gives
    // the same null as an unknown id.
    if (h == nullptr || id == nullptr || !owner(h).offers) return nullptr;
    const struct {
        const char* id;
        const void* table;
    } offered[] = {
        {CLAP_EXT_THREAD_CHECK, &THREAD_CHECK},
        {CLAP_EXT_LOG, &LOG},
        {CLAP_EXT_PARAMS, &PARAMS},
        {CLAP_EXT_STATE, &STATE},
        {CLAP_EXT_LATENCY, &LATENCY},
        {CLAP_EXT_GUI, &GUI},
        {CLAP_EXT_TIMER_SUPPORT, &TIMERS},
        {CLAP_EXT_POSIX_FD_SUPPORT, &DESCRIPTORS},
    };
    // Compared as text, because the plug-in brings its own copy of the id string at another
    // address.
    for (const auto& o : offered)
        if (std::strcmp(o.id, id) == 0) return o.table;
    return nullptr;
}

ClapInputEvents::ClapInputEvents() {
    events.ctx = this;
    events.size = size;
    events.get = get;
}

// Appends without sorting, so the caller must add in rising time order, as CLAP expects. Growth
// beyond the reserved room moves the stored events, so a pointer from get holds only until the
// next add or clear.
void ClapInputEvents::addValue(clap_id id, uint32_t time, double value) {
    clap_event_param_value e{};
    // Space and type together tell the reader which struct follows the header, and the size covers
    // that whole struct.
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    e.cookie = nullptr;
    // As Qtractor sends them: note 0 and port 0, channel and key any.
    e.note_id = 0;
    e.port_index = 0;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    values.push_back(e);
}

uint32_t ClapInputEvents::size(const clap_input_events* list) {
    return static_cast<uint32_t>(static_cast<ClapInputEvents*>(list->ctx)->values.size());
}

const clap_event_header* ClapInputEvents::get(const clap_input_events* list, uint32_t index) {
    auto& values = static_cast<ClapInputEvents*>(list->ctx)->values;
    // The header is the first member of the value event, so the plug-in can cast the pointer back
    // to the full event. An index past the end gives null.
    return index < values.size() ? &values[index].header : nullptr;
}

// Up to the reserved number of events can be pushed without allocating; further ones are still
// taken, but make the vector grow.
ClapOutputEvents::ClapOutputEvents(size_t reserved) {
    events.reserve(reserved);
    output.ctx = this;
    output.try_push = tryPush;
}

bool ClapOutputEvents::tryPush(const clap_output_events* list, const clap_event_header* event) {
    // An event smaller than its own header is refused before its other fields are read.
    if (list == nullptr || event == nullptr || event->size < sizeof(clap_event_header))
        return false;
    // Type and time are kept for every accepted event; the id stays invalid and the value 0 unless
    // a known kind fills them in below.
    Event copy{event->type, event->time, CLAP_INVALID_ID, 0.0};
    // Type numbers have their CLAP meaning only in the core space, so the payload of an event from
    // another space is not read.
    if (event->space_id == CLAP_CORE_EVENT_SPACE_ID) {
        // The stated size is tested before the cast. A value event too short for its struct is
        // thus still recorded, without id or value.
        if (event->type == CLAP_EVENT_PARAM_VALUE &&
            event->size >= sizeof(clap_event_param_value)) {
            const auto* v = reinterpret_cast<const clap_event_param_value*>(event);
            copy.id = v->param_id;
            copy.value = v->value;
        } else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
                    event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
                   event->size >= sizeof(clap_event_param_gesture)) {
            copy.id = reinterpret_cast<const clap_event_param_gesture*>(event)->param_id;
        }
    }
    static_cast<ClapOutputEvents*>(list->ctx)->events.push_back(copy);
    return true;
}

}  // namespace vodrin::claphost
