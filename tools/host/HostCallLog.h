// SPDX-License-Identifier: ISC
// The host calls a plug-in made, kept in a buffer sized once up front. Adding
// takes no lock and allocates nothing, so the callback stays fit for the audio
// thread and the validator's heap and lock counts there see only the plug-in.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "VstAbi.h"

namespace vodrin::host {

// One callback from the plug-in that a caller may want to check.
struct HostCall {
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    float opt = 0.0f;
};

class HostCallLog {
public:
    explicit HostCallLog(size_t capacity);

    // Safe from any thread; beyond the capacity calls are counted, not kept.
    void add(const HostCall& call) noexcept;
    // The kept calls in arrival order; a call still being written is left out.
    std::vector<HostCall> calls() const;
    size_t dropped() const;
    // Forgets every call; only while no callback is running.
    void clear() noexcept;

private:
    struct Entry {
        std::atomic<bool> ready{false};
        HostCall call;
    };
    size_t capacity_;
    std::unique_ptr<Entry[]> entries_;
    std::atomic<size_t> next_{0};
};

}  // namespace vodrin::host
