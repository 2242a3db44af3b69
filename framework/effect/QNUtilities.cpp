// SPDX-License-Identifier: ISC
// The qn_ utilities: variant-picking text copy, chunk byte order and the clock.
#include "QNUtilities.h"

#include <cstring>
#include <ctime>

char* qn_strncpy(char* destination, const char* text, uint32_t length, uint32_t offset) {
    if (destination == nullptr) return destination;
    if (offset > length) offset = length;  // never write past destination[length]
    if (text == nullptr) text = "";
    const uint32_t room = length - offset;

    // Walk the variants; take the first that fits, else the last one, cut.
    const char* chosen = text;
    uint32_t chosenLength = 0;
    const char* variant = text;
    for (;;) {
        const char* end = variant;
        while (*end != '\0' && *end != '\n') ++end;
        const uint32_t variantLength = static_cast<uint32_t>(end - variant);
        chosen = variant;
        chosenLength = variantLength;
        if (variantLength <= room) break;
        if (*end == '\0') {
            chosenLength = room;
            break;
        }
        variant = end + 1;
    }

    std::memcpy(destination + offset, chosen, chosenLength);
    std::memset(destination + offset + chosenLength, 0, room - chosenLength + 1);
    return destination;
}

static bool hostIsLittleEndian() {
    const uint16_t probe = 1;
    unsigned char firstByte;
    std::memcpy(&firstByte, &probe, 1);
    return firstByte == 1;
}

void qn_endianswap(void* data, uint32_t count, uint32_t size) {
    if (data == nullptr || size < 2 || !hostIsLittleEndian()) return;
    unsigned char* element = static_cast<unsigned char*>(data);
    for (uint32_t n = 0; n < count; ++n, element += size) {
        for (uint32_t lo = 0, hi = size - 1; lo < hi; ++lo, --hi) {
            const unsigned char swap = element[lo];
            element[lo] = element[hi];
            element[hi] = swap;
        }
    }
}

// 60 ticks a second from the monotonic clock, wrapping at 2^32 like a tick counter.
static uint32_t monotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t seconds = static_cast<uint64_t>(now.tv_sec);
    const uint64_t nanoseconds = static_cast<uint64_t>(now.tv_nsec);
    return static_cast<uint32_t>(seconds * 60u + nanoseconds * 60u / 1000000000u);
}

static QNTickSource tickSource = monotonicTicks;

uint32_t qn_tickCount() {
    return tickSource();
}

void qn_setTickSource(QNTickSource source) {
    tickSource = source != nullptr ? source : monotonicTicks;
}

uint32_t qn_ticks() {
    // The product wraps first, as 32-bit unsigned arithmetic does.
    const uint32_t product = qn_tickCount() * 1000u;
    return product / 60u;
}
