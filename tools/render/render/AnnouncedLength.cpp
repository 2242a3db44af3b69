// SPDX-License-Identifier: ISC
#include "AnnouncedLength.h"

#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace vodrin::render {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

uint32_t little32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t little16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Chunks are walked at most this far, past any size of header a writer makes.
constexpr int kMaxChunks = 256;

int64_t riffFrames(FILE* file) {
    unsigned char head[12];
    if (std::fread(head, 1, 12, file) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    uint16_t blockAlign = 0;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        unsigned char header[8];
        if (std::fread(header, 1, 8, file) != 8) return -1;
        const uint32_t size = little32(header + 4);
        if (std::memcmp(header, "data", 4) == 0) {
            // 0 and 0xffffffff are what streaming writers leave when they never return.
            if (blockAlign == 0 || size == 0 || size == 0xffffffffu) return -1;
            return size / blockAlign;
        }
        long skip = static_cast<long>(size) + (size & 1);
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16];
            if (std::fread(format, 1, 16, file) != 16) return -1;
            blockAlign = little16(format + 12);
            skip -= 16;
        }
        if (std::fseek(file, skip, SEEK_CUR) != 0) return -1;
    }
    return -1;
}

int64_t aiffFrames(FILE* file) {
    unsigned char head[12];
    if (std::fread(head, 1, 12, file) != 12 || std::memcmp(head, "FORM", 4) != 0 ||
        (std::memcmp(head + 8, "AIFF", 4) != 0 && std::memcmp(head + 8, "AIFC", 4) != 0))
        return -1;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        unsigned char header[8];
        if (std::fread(header, 1, 8, file) != 8) return -1;
        const uint32_t size = big32(header + 4);
        if (std::memcmp(header, "COMM", 4) == 0) {
            unsigned char common[6];
            if (size < 6 || std::fread(common, 1, 6, file) != 6) return -1;
            return big32(common + 2);  // after the channel count
        }
        if (std::fseek(file, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) return -1;
    }
    return -1;
}

}  // namespace

int64_t announcedFrames(const std::string& path, int format) {
    const int container = format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_AIFF)
        return -1;
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return -1;
    return container == SF_FORMAT_AIFF ? aiffFrames(file.get()) : riffFrames(file.get());
}

}  // namespace vodrin::render
