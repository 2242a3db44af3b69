// SPDX-License-Identifier: ISC
#include "SharedProgress.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace vodrin::validate {

namespace {

// Backs one 64-bit atomic counter with an anonymous memory file, so each process that maps the
// descriptor shares the same count: the constructor creates and zeroes it, while attach maps an
// existing one without resetting it.
std::atomic<uint64_t>* mapCounter(int fd) {
    void* memory =
        mmap(nullptr, sizeof(std::atomic<uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(memory);
}

}  // namespace

SharedProgress::SharedProgress() {
    // Not close-on-exec: the alloc group re-executes the validator, which keeps counting here.
    fd_ = memfd_create("vodrin-validate-progress", 0);
    if (fd_ < 0) return;
    // A new memory file is empty, and touching a mapped page beyond its end raises SIGBUS.
    if (ftruncate(fd_, sizeof(std::atomic<uint64_t>)) != 0) return;
    std::atomic<uint64_t>* mapped = mapCounter(fd_);
    if (mapped == nullptr) return;
    counter_ = new (mapped) std::atomic<uint64_t>(0);
}

SharedProgress::~SharedProgress() {
    if (counter_ != nullptr) munmap(counter_, sizeof(std::atomic<uint64_t>));
    if (fd_ >= 0) close(fd_);
}

std::atomic<uint64_t>* SharedProgress::attach(int fd) {
    return fd >= 0 ? mapCounter(fd) : nullptr;
}

}  // namespace vodrin::validate
