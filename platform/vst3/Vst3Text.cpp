// SPDX-License-Identifier: ISC
#include "Vst3Text.h"

#include <cstring>

namespace vst3 {

// Converts text between the plug-in's 8-bit strings and the interface's fixed fields. Both copy
// functions ignore a null or empty field, turn null text into an all-zero field and keep room for
// the terminator.
void copyToUtf16(char16* field, int32 units, const char* text) {
    if (field == nullptr || units <= 0) return;
    int32 i = 0;
    // The cast through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9.
    if (text != nullptr)
        for (; i < units - 1 && text[i] != '\0'; ++i)
            field[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
    for (; i < units; ++i) field[i] = 0;
}

void copyToField(char8* field, int32 size, const char* text) {
    if (field == nullptr || size <= 0) return;
    std::memset(field, 0, static_cast<size_t>(size));
    // At most size - 1 bytes are copied, so the last zero written by memset remains as terminator.
    if (text != nullptr) std::strncpy(field, text, static_cast<size_t>(size - 1));
}

std::string utf16ToUtf8(const char16* text, int32 units) {
    std::string out;
    if (text == nullptr) return out;
    for (int32 i = 0; i < units && text[i] != 0; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra increment skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace vst3
