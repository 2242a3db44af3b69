// SPDX-License-Identifier: ISC
#include "Progress.h"

namespace vodrin::host {

namespace {

// Counts progress in a counter the caller lends by address; while none is set, or after null is
// passed, marking progress does nothing.
std::atomic<std::atomic<uint64_t>*> progressCounter{nullptr};

}  // namespace

void useProgressCounter(std::atomic<uint64_t>* counter) noexcept {
    progressCounter.store(counter);
}

void markProgress() noexcept {
    if (std::atomic<uint64_t>* counter = progressCounter.load(std::memory_order_relaxed))
        counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vodrin::host
