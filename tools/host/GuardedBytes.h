// SPDX-License-Identifier: ISC
// Bytes handed to the plug-in placed so that they end exactly at an
// inaccessible page: reading even one byte past the end crashes at once and
// is reported, instead of silently reading neighbouring memory.
#pragma once

#include <cstddef>
#include <vector>

namespace vodrin::host {

class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<unsigned char>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    void* data() const { return data_; }  // never null, also for no bytes
    size_t size() const { return size_; }

private:
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace vodrin::host
