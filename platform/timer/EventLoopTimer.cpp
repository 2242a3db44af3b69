// SPDX-License-Identifier: ISC
#include "EventLoopTimer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

// Keeps a separate list of timers for each thread and fires the due ones when that thread pumps
// its loop. The list owns the timers, and the handles given out are plain pointers to them. While
// procedures run, a removal only marks its timer; the sweep after the loop frees it, so indexes
// and the running timer stay valid.
struct EventLoopTimer {
    TimerClock::time_point due;
    // Zero marks a timer that fires once.
    TimerClock::duration interval;
    EventLoopTimerProc proc;
    void* userData;
    bool removed;
};

struct EventLoop {
    // Held by pointer so that a timer keeps its address, and its handle stays good, when the
    // vector grows.
    std::vector<std::unique_ptr<EventLoopTimer>> timers;
    bool firing = false;
};

namespace {

EventLoop& threadLoop() {
    // One instance per thread, so the list needs no lock.
    thread_local EventLoop loop;
    return loop;
}

TimerClock::duration seconds(double s) {
    return std::chrono::duration_cast<TimerClock::duration>(std::chrono::duration<double>(s));
}

void dropRemoved(EventLoop& loop) {
    auto& t = loop.timers;
    t.erase(std::remove_if(t.begin(), t.end(), [](const auto& timer) { return timer->removed; }),
            t.end());
}

}  // namespace

EventLoopRef getCurrentEventLoop() {
    return &threadLoop();
}

int installEventLoopTimer(EventLoopRef loop, double firstDelay, double interval,
                          EventLoopTimerProc proc, void* userData, EventLoopTimerRef* outTimer) {
    if (!loop || loop != &threadLoop() || !proc || !outTimer) return -1;
    auto timer = std::make_unique<EventLoopTimer>();
    // A negative delay counts as zero: due at the next pump.
    timer->due = TimerClock::now() + seconds(std::max(0.0, firstDelay));
    // A positive interval shorter than one clock tick also truncates to zero and so fires once.
    timer->interval = interval > 0 ? seconds(interval) : TimerClock::duration::zero();
    timer->proc = proc;
    timer->userData = userData;
    timer->removed = false;
    *outTimer = timer.get();
    loop->timers.push_back(std::move(timer));
    return 0;
}

int removeEventLoopTimer(EventLoopTimerRef timer) {
    EventLoop& loop = threadLoop();
    for (auto& t : loop.timers) {
        // The handle is compared before anything is read through it, so a null or unknown one just
        // falls through to -1.
        if (t.get() == timer && !t->removed) {
            t->removed = true;
            if (!loop.firing) dropRemoved(loop);
            return 0;
        }
    }
    return -1;
}

int fireDueEventLoopTimers() {
    return fireDueEventLoopTimers(TimerClock::now());
}

int fireDueEventLoopTimers(TimerClock::time_point now) {
    EventLoop& loop = threadLoop();
    if (loop.firing) return 0;
    loop.firing = true;
    int fired = 0;
    // Timers installed by a procedure wait for the next pump: only the ones present now fire.
    const size_t count = loop.timers.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index each round, since a procedure may install a timer and make the vector
        // reallocate.
        EventLoopTimer* timer = loop.timers[i].get();
        if (timer->removed || timer->due > now) continue;
        if (timer->interval == TimerClock::duration::zero()) {
            // Marked before the call, so a one-shot procedure that removes its own timer gets -1.
            timer->removed = true;
        } else {
            timer->due += timer->interval;
            // With interval 10 and due 100, a pump at 105 sets 110 and keeps the rhythm; a pump at
            // 135 finds 110 already past and sets 145.
            if (timer->due <= now) timer->due = now + timer->interval;  // coalesce missed periods
        }
        timer->proc(timer, timer->userData);
        ++fired;
    }
    loop.firing = false;
    dropRemoved(loop);
    return fired;
}

int installedEventLoopTimerCount() {
    const auto& t = threadLoop().timers;
    // Marked timers may still be in the list while procedures run, so they are left out.
    return static_cast<int>(
        std::count_if(t.begin(), t.end(), [](const auto& timer) { return !timer->removed; }));
}

}  // namespace platform
