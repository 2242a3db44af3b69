// SPDX-License-Identifier: ISC
// The count of returned plug-in calls, in memory shared between the
// validator and a test child (also across the child's re-execution, through an
// inherited descriptor), so the parent can tell a slow check from a hung one.
#pragma once

#include <atomic>
#include <cstdint>

namespace vodrin::validate {

class SharedProgress {
public:
    SharedProgress();  // a fresh count of 0; counter() is null when none could be made
    ~SharedProgress();
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;

    std::atomic<uint64_t>* counter() const { return counter_; }
    int fd() const { return fd_; }
    uint64_t read() const {
        return counter_ != nullptr ? counter_->load(std::memory_order_relaxed) : 0;
    }

    // Maps the count behind an inherited descriptor; null when it cannot.
    static std::atomic<uint64_t>* attach(int fd);

private:
    int fd_ = -1;
    std::atomic<uint64_t>* counter_ = nullptr;
};

}  // namespace vodrin::validate
