// SPDX-License-Identifier: ISC
// A count of plug-in calls that have returned, for a watchdog that tells a
// slow plug-in (the count moves) from a hung one (it stands still). The
// counter may live in memory shared with another process; counting is one
// relaxed atomic increment, fit for the audio thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace vodrin::host {

// Where to count from now on; null counts nowhere (the default).
void useProgressCounter(std::atomic<uint64_t>* counter) noexcept;
// Called by the host after each call into the plug-in returns.
void markProgress() noexcept;

}  // namespace vodrin::host
