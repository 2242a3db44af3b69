// SPDX-License-Identifier: ISC
#include "HostCallLog.h"

#include <algorithm>

namespace vodrin::host {

// Gives every add() its own slot through an atomic counter and marks the slot ready once the call
// is stored. calls() copies ready slots only. A capacity of zero still allocates one entry, which
// add() never uses.
HostCallLog::HostCallLog(size_t capacity)
    : capacity_(capacity), entries_(new Entry[std::max<size_t>(capacity, 1)]) {}

void HostCallLog::add(const HostCall& call) noexcept {
    const size_t slot = next_.fetch_add(1, std::memory_order_relaxed);
    // The counter keeps rising past the capacity: with room for 4, six calls make dropped() return
    // 2.
    if (slot >= capacity_) return;
    entries_[slot].call = call;
    // Release pairs with the acquire in calls(), so a reader that sees the flag also sees the
    // whole call.
    entries_[slot].ready.store(true, std::memory_order_release);
}

std::vector<HostCall> HostCallLog::calls() const {
    const size_t count = std::min(next_.load(std::memory_order_acquire), capacity_);
    std::vector<HostCall> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (entries_[i].ready.load(std::memory_order_acquire)) kept.push_back(entries_[i].call);
    return kept;
}

size_t HostCallLog::dropped() const {
    const size_t count = next_.load(std::memory_order_relaxed);
    return count > capacity_ ? count - capacity_ : 0;
}

void HostCallLog::clear() noexcept {
    const size_t count = std::min(next_.load(std::memory_order_relaxed), capacity_);
    // Lowered so that a reused slot is not read with its old call.
    for (size_t i = 0; i < count; ++i) entries_[i].ready.store(false, std::memory_order_relaxed);
    next_.store(0, std::memory_order_release);
}

}  // namespace vodrin::host
