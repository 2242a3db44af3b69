// SPDX-License-Identifier: ISC
// The editor's edits on their way to the host: the main thread (the editor)
// pushes, and the next process or flush call pops them into the host's output
// events. One writer, one reader, fixed storage: nothing is allocated or
// locked on either side. When it is full an edit is dropped (the value is
// already in the effect; only the host's recording misses it).
#pragma once

#include <atomic>
#include <cstdint>

#include "Clap.h"

namespace clapadapter {

struct ClapEdit {
    uint16_t type;  // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
    clap::clap_id id;
    double value;  // plain, for a value
};

class ClapEditQueue {
public:
    static constexpr uint32_t CAPACITY = 256;

    bool push(const ClapEdit& edit) {
        const uint32_t tail = writeAt.load(std::memory_order_relaxed);
        const uint32_t head = readAt.load(std::memory_order_acquire);
        if (tail - head >= CAPACITY) return false;
        slots[tail % CAPACITY] = edit;
        writeAt.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool pop(ClapEdit& edit) {
        const uint32_t head = readAt.load(std::memory_order_relaxed);
        const uint32_t tail = writeAt.load(std::memory_order_acquire);
        if (head == tail) return false;
        edit = slots[head % CAPACITY];
        readAt.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    ClapEdit slots[CAPACITY] = {};
    std::atomic<uint32_t> writeAt{0};
    std::atomic<uint32_t> readAt{0};
};

}  // namespace clapadapter
