// SPDX-License-Identifier: ISC
#include "BinaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostError.h"
#include "ReplacedFile.h"

namespace vodrin::render {

using vodrin::host::HostError;

std::vector<uint8_t> readBinaryFile(const std::string& path, size_t maxBytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw HostError("cannot open " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the insert, so the vector never grows past the limit, while a file of
        // exactly maxBytes passes. With maxBytes 100000, a first block of 65536 is kept and a
        // second of 34465 makes 100001 and throws.
        if (bytes.size() + got > maxBytes) {
            std::fclose(file);
            throw HostError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread gives 0 both at the end and on an error; only ferror tells them apart, and it must be
    // asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw HostError("cannot read " + path);
    return bytes;
}

void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    ReplacedFile target(path);
    writeBinaryFile(target, bytes);
}

void writeBinaryFile(ReplacedFile& target, const std::vector<uint8_t>& bytes) {
    const std::string& path = target.path();
    FILE* file = std::fopen(target.temporaryPath().c_str(), "wb");
    if (!file) throw HostError(cannotWrite(path, errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved because fclose may change errno and hide why the write failed.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) throw HostError(cannotWrite(path, written ? errno : writeError));
    // Comes after fclose, so buffered bytes are already in the temporary file when it is
    // delivered.
    target.commit();
}

}  // namespace vodrin::render
