// SPDX-License-Identifier: ISC
// Two 16-bit halves in one 32-bit callback index, as the context click (x, y)
// and the resize request (width, height) send them.
#pragma once

#include <cstdint>

// high << 16 | (low & 0xFFFF), built in unsigned arithmetic: a negative low
// half (a point left of or above the frame) cannot spill into the high half,
// and a negative high half does not overflow.
inline int32_t qn_packHalves(long high, long low) {
    const uint32_t packed =
        (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu);
    return static_cast<int32_t>(packed);
}
