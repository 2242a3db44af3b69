// SPDX-License-Identifier: ISC
// Waiting in editor tests on a private X display: short sleeps, and a loop
// that idles the editor as a host does and polls a condition until it holds
// or a time limit passed.
#pragma once

#include <time.h>

#include <chrono>
#include <functional>

inline void sleepMs(int ms) {
    timespec pause{0, static_cast<long>(ms) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Calls idle(), then done(), every 5 ms until done() holds or limitMs passed;
// done()'s last answer.
inline bool pollUntil(const std::function<void()>& idle, const std::function<bool()>& done,
                      int limitMs = 3000) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(limitMs);
    while (Clock::now() < limit) {
        idle();
        if (done()) return true;
        sleepMs(5);
    }
    return done();
}

// The same without idling anything (for a thread other than the editor's).
inline bool waitFor(const std::function<bool()>& done, int limitMs = 3000) {
    return pollUntil([] {}, done, limitMs);
}
