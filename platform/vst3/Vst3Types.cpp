// SPDX-License-Identifier: ISC
#include "Vst3Types.h"

#include <cstring>

namespace vst3 {

// Compares and prints identifiers and counts the speakers in an arrangement.
bool uidEquals(const void* candidate, const Uid& uid) {
    return candidate != nullptr && std::memcmp(candidate, uid.bytes, sizeof uid.bytes) == 0;
}

void uidToText(const Uid& uid, char text[33]) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = digits[uid.bytes[i] >> 4];
        text[2 * i + 1] = digits[uid.bytes[i] & 0x0F];
    }
    text[32] = '\0';
}

int32_t speakerCount(SpeakerArrangement arrangement) {
    int32_t count = 0;
    // Each pass clears the lowest set bit: stereo goes from 3 to 2 to 0, so the count is 2.
    for (; arrangement != 0; arrangement &= arrangement - 1) ++count;
    return count;
}

}  // namespace vst3
