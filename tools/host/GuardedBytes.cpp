// SPDX-License-Identifier: ISC
#include "GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace vodrin::host {

// Copies the bytes to the end of a mapping whose last page cannot be accessed. mapping_ stays null
// when plain storage is used instead, and the destructor chooses between munmap and delete[] by
// it.
GuardedBytes::GuardedBytes(const std::vector<unsigned char>& bytes) : size_(bytes.size()) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up: with 4096-byte pages, 5000 bytes need two data pages plus the guard page.
    const size_t dataPages = (bytes.size() + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    mapping_ =
        mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        // Without a mapping fall back to plain storage of the bytes.
        mapping_ = nullptr;
        data_ = new unsigned char[bytes.size() + 1];
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        return;
    }
    unsigned char* base = static_cast<unsigned char*>(mapping_);
    mprotect(base + dataPages * page, page, PROT_NONE);
    // In that example the data starts at offset 3192, so its address follows from the size and has
    // no fixed alignment. Empty input points at the guard page itself.
    data_ = base + dataPages * page - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
}

GuardedBytes::~GuardedBytes() {
    if (mapping_ != nullptr)
        munmap(mapping_, mappingSize_);
    else
        delete[] static_cast<unsigned char*>(data_);
}

}  // namespace vodrin::host
