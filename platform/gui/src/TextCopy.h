// SPDX-License-Identifier: ISC
// Bounded text copy for the kit's 256-byte text fields.
#pragma once

#include <cstddef>

namespace VSTGUI {

// Copies at most capacity - 1 characters of source (null counts as empty) and a terminator.
inline void copyText(char* target, std::size_t capacity, const char* source) {
    if (capacity == 0) return;
    std::size_t i = 0;
    if (source) {
        for (; i + 1 < capacity && source[i] != 0; ++i) target[i] = source[i];
    }
    target[i] = 0;
}

}  // namespace VSTGUI
