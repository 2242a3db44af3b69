// SPDX-License-Identifier: ISC
#include "AnnouncedLength.h"

#include <sndfile.h>

#include <unistd.h>

#include <cstring>

namespace vodrin::render {

namespace {

// Reads through a descriptor without moving its offset, which belongs to the audio library.
class HeaderCursor {
public:
    // The descriptor is borrowed and never closed here. Reading starts at byte 0 of the file,
    // wherever the descriptor's own offset stands.
    explicit HeaderCursor(int fd) : fd_(fd) {}
    bool read(unsigned char* into, size_t size) {
        const ssize_t got = pread(fd_, into, size, offset_);
        // A short read counts as failure and leaves offset_ where it was, so a truncated header
        // yields no length.
        if (got != static_cast<ssize_t>(size)) return false;
        offset_ += static_cast<off_t>(size);
        return true;
    }
    // Moving past the end of the file succeeds here; the next read is what fails.
    bool skip(long bytes) {
        if (bytes < 0) return false;
        offset_ += bytes;
        return true;
    }

private:
    int fd_;
    off_t offset_ = 0;
};

// Least significant byte first, whatever the host's order: 44 AC 00 00 gives 44100. Widening
// before the shift keeps the top byte out of a signed int's sign bit.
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

int64_t riffFrames(HeaderCursor& file) {
    unsigned char head[12];
    if (!file.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    // Stays 0 until a "fmt " chunk has been read, so a "data" chunk that comes before it gives -1
    // instead of a division by zero.
    uint16_t blockAlign = 0;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        unsigned char header[8];
        if (!file.read(header, 8)) return -1;
        const uint32_t size = little32(header + 4);
        if (std::memcmp(header, "data", 4) == 0) {
            // 0 and 0xffffffff are what streaming writers leave when they never return.
            if (blockAlign == 0 || size == 0 || size == 0xffffffffu) return -1;
            // 176400 bytes at 4 bytes a frame make 44100 frames; an incomplete last frame is
            // dropped by the integer division.
            return size / blockAlign;
        }
        // Chunks are padded to an even length that the size field leaves out: a size of 5 moves on
        // by 6. For an 18-byte "fmt " the 16 bytes read below leave 2 to skip.
        long skip = static_cast<long>(size) + (size & 1);
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16];
            if (!file.read(format, 16)) return -1;
            blockAlign = little16(format + 12);
            skip -= 16;
        }
        if (!file.skip(skip)) return -1;
    }
    return -1;
}

int64_t aiffFrames(HeaderCursor& file) {
    unsigned char head[12];
    if (!file.read(head, 12) || std::memcmp(head, "FORM", 4) != 0 ||
        (std::memcmp(head + 8, "AIFF", 4) != 0 && std::memcmp(head + 8, "AIFC", 4) != 0))
        return -1;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        unsigned char header[8];
        if (!file.read(header, 8)) return -1;
        const uint32_t size = big32(header + 4);
        if (std::memcmp(header, "COMM", 4) == 0) {
            unsigned char common[6];
            // COMM states the frame count itself, so neither the sample size nor the sound data is
            // needed.
            if (size < 6 || !file.read(common, 6)) return -1;
            return big32(common + 2);  // after the channel count
        }
        if (!file.skip(static_cast<long>(size) + (size & 1))) return -1;
    }
    return -1;
}

}  // namespace

// The mask drops the sample encoding and leaves the container. Both WAV kinds share the RIFF walk;
// -1 means no length could be told.
int64_t announcedFrames(int fd, int format) {
    const int container = format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_AIFF)
        return -1;
    HeaderCursor file(fd);
    return container == SF_FORMAT_AIFF ? aiffFrames(file) : riffFrames(file);
}

}  // namespace vodrin::render
