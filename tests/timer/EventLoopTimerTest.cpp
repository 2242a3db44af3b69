// SPDX-License-Identifier: ISC
#include "EventLoopTimer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono;

namespace {

// Checks the event loop timers: when they fire, what removal does and which arguments are refused.
// The tests never sleep; they install a timer and hand fireDueEventLoopTimers a time ahead of the
// clock, so a firing seconds away is tried at once. Recorder notes the calls, and TimerGuard
// removes what a test installed, which matters because two tests expect no installed timers at
// their end.
struct Recorder {
    std::vector<EventLoopTimerRef> calls;
    static void proc(EventLoopTimerRef timer, void* data) {
        static_cast<Recorder*>(data)->calls.push_back(timer);
    }
};

// Removes every timer it was given before the test ends, so timers never leak
// from one test into the next on the shared thread loop.
struct TimerGuard {
    std::vector<EventLoopTimerRef> timers;
    ~TimerGuard() {
        for (auto t : timers) removeEventLoopTimer(t);
    }
};

EventLoopTimerRef install(TimerGuard& guard, double first, double interval, EventLoopTimerProc proc,
                          void* data) {
    EventLoopTimerRef timer = nullptr;
    // EXPECT, because GoogleTest's ASSERT works only in functions returning void. After a failed
    // install a null timer may go into the guard, whose removal is refused with -1.
    EXPECT_EQ(0, installEventLoopTimer(getCurrentEventLoop(), first, interval, proc, data, &timer));
    guard.timers.push_back(timer);
    return timer;
}

}  // namespace

TEST(EventLoopTimer, FiresFirstAfterTheDelayThenEveryInterval) {
    TimerGuard guard;
    Recorder rec;
    const auto start = TimerClock::now();
    EventLoopTimerRef timer = install(guard, 0.04, 0.04, Recorder::proc, &rec);
    struct Step {
        milliseconds at;
        size_t callsAfter;
    };
    // The timer was installed a moment after `start`, so each due time lies a little after the
    // tick.
    const Step steps[] = {{milliseconds(30), 0},
                          {milliseconds(45), 1},
                          {milliseconds(60), 1},
                          {milliseconds(85), 2},
                          {milliseconds(125), 3}};
    // 45, 85 and 125 lie 40 ms apart, so each catches one more firing even if the next due time
    // counts from the late one; 45 also leaves 5 ms for the installation.
    for (const Step& s : steps) {
        fireDueEventLoopTimers(start + s.at);
        EXPECT_EQ(s.callsAfter, rec.calls.size()) << "at " << s.at.count() << " ms";
    }
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(timer, rec.calls.front());
}

TEST(EventLoopTimer, MissedPeriodsCoalesceIntoOneFiring) {
    TimerGuard guard;
    Recorder rec;
    const auto start = TimerClock::now();
    install(guard, 0.04, 0.04, Recorder::proc, &rec);
    // About 50 periods of 40 ms have passed by then, yet one call is expected.
    fireDueEventLoopTimers(start + seconds(2));
    EXPECT_EQ(1u, rec.calls.size());
    fireDueEventLoopTimers(start + seconds(2) + milliseconds(20));
    EXPECT_EQ(1u, rec.calls.size()) << "the next firing is one interval after the late one";
    // One interval after the late firing is 2040 ms; 2041 is just past it.
    fireDueEventLoopTimers(start + seconds(2) + milliseconds(41));
    EXPECT_EQ(2u, rec.calls.size());
}

TEST(EventLoopTimer, RemovedTimerNeverFiresAgain) {
    TimerGuard guard;
    Recorder rec;
    const auto start = TimerClock::now();
    EventLoopTimerRef timer = install(guard, 0.04, 0.04, Recorder::proc, &rec);
    EXPECT_EQ(0, removeEventLoopTimer(timer));
    EXPECT_EQ(0, fireDueEventLoopTimers(start + seconds(1)));
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(-1, removeEventLoopTimer(timer)) << "a second removal is refused";
}

TEST(EventLoopTimer, ProcedureMayRemoveItsOwnTimer) {
    TimerGuard guard;
    static int calls = 0;
    // The callback type takes only a lambda without captures, hence the static counter; it is
    // reset because it would keep its value if the test ran again in this process.
    calls = 0;
    auto selfRemoving = [](EventLoopTimerRef timer, void*) {
        ++calls;
        removeEventLoopTimer(timer);
    };
    const auto start = TimerClock::now();
    install(guard, 0.0, 0.04, selfRemoving, nullptr);
    fireDueEventLoopTimers(start + milliseconds(10));
    // A timer left in place would be due again here, so the count staying at 1 shows that the
    // removal from inside the call held.
    fireDueEventLoopTimers(start + seconds(1));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, installedEventLoopTimerCount());
}

TEST(EventLoopTimer, PumpFromInsideAProcedureDoesNotReenter) {
    TimerGuard guard;
    static int depth = 0, maxDepth = 0;
    auto nested = [](EventLoopTimerRef, void*) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // 10 s ahead the 1 ms timer would be due again, so a pump that re-entered would raise
        // depth to 2.
        fireDueEventLoopTimers(TimerClock::now() + seconds(10));
        --depth;
    };
    install(guard, 0.0, 0.001, nested, nullptr);
    fireDueEventLoopTimers(TimerClock::now() + seconds(1));
    EXPECT_EQ(1, maxDepth);
}

TEST(EventLoopTimer, RefusesBadArgumentsAndOtherThreadsLoops) {
    EventLoopTimerRef timer = nullptr;
    EventLoopRef mine = getCurrentEventLoop();
    EventLoopRef other = nullptr;
    // getCurrentEventLoop answers for the calling thread, so a second thread has to ask; after
    // join its answer can be read.
    std::thread([&] { other = getCurrentEventLoop(); }).join();
    struct Case {
        const char* what;
        EventLoopRef loop;
        EventLoopTimerProc proc;
        EventLoopTimerRef* out;
    };
    // Each case spoils one argument and keeps the others valid, so a refusal points to that
    // argument.
    const Case cases[] = {{"null loop", nullptr, Recorder::proc, &timer},
                          {"null procedure", mine, nullptr, &timer},
                          {"null output", mine, Recorder::proc, nullptr},
                          {"another thread's loop", other, Recorder::proc, &timer}};
    for (const Case& c : cases) {
        EXPECT_EQ(-1, installEventLoopTimer(c.loop, 0.04, 0.04, c.proc, nullptr, c.out)) << c.what;
    }
    EXPECT_EQ(0, installedEventLoopTimerCount());
    EXPECT_EQ(-1, removeEventLoopTimer(nullptr));
}

TEST(EventLoopTimer, TimersAreKeptPerThread) {
    TimerGuard guard;
    Recorder rec;
    install(guard, 0.0, 0.04, Recorder::proc, &rec);
    // Starts at -1 so that a 0 can only come from the other thread's call.
    int firedElsewhere = -1;
    std::thread([&] {
        // The timer has been due since its installation, so firing none here comes from the thread
        // and not from the time.
        firedElsewhere = fireDueEventLoopTimers(TimerClock::now() + seconds(1));
    }).join();
    EXPECT_EQ(0, firedElsewhere);
    EXPECT_TRUE(rec.calls.empty());
}
