// SPDX-License-Identifier: ISC
// Repeating timers on a thread's event loop, for editors that need regular idle
// time on the user-interface thread.
//
// A timer belongs to the loop of the thread that installed it and fires only on
// that thread, from fireDueEventLoopTimers(), which the GUI kit's event handling
// calls whenever it runs (the editor's own X11 event pump and the host's editor
// idle calls). There is no hidden thread and no signal: a timer fires when the
// loop is pumped and its time has come; periods missed while nobody pumped are
// coalesced into one firing.
#pragma once

#include <chrono>

namespace platform {

using TimerClock = std::chrono::steady_clock;

struct EventLoop;
struct EventLoopTimer;
using EventLoopRef = EventLoop*;
using EventLoopTimerRef = EventLoopTimer*;
using EventLoopTimerProc = void (*)(EventLoopTimerRef timer, void* userData);

// The calling thread's event loop.
EventLoopRef getCurrentEventLoop();

// Installs a timer that first fires firstDelay seconds from now and then every
// interval seconds (interval <= 0: once). Answers 0 and stores the timer, or -1
// (nothing installed) for a null loop, procedure or output, or a loop that is not
// the calling thread's.
int installEventLoopTimer(EventLoopRef loop, double firstDelay, double interval,
                          EventLoopTimerProc proc, void* userData, EventLoopTimerRef* outTimer);

// Removes a timer of the calling thread's loop; safe from inside its own procedure.
// Answers 0, or -1 for a null or unknown timer.
int removeEventLoopTimer(EventLoopTimerRef timer);

// Fires the calling thread's due timers, each at most once. Answers how many
// fired. A call from inside a timer procedure fires nothing (no re-entry).
int fireDueEventLoopTimers();
int fireDueEventLoopTimers(TimerClock::time_point now);

// Number of timers installed on the calling thread's loop.
int installedEventLoopTimerCount();

}  // namespace platform
