// SPDX-License-Identifier: ISC
// Text at the interface: UTF-16 String128 fields and the 8-bit fields of the
// class descriptions, always zero-terminated within their size.
#pragma once

#include <string>

#include "Vst3Types.h"

namespace vst3 {

// Copies ASCII/UTF-8 text into a UTF-16 field of `units` units (terminator
// included); bytes above 0x7F are taken as Latin-1 code points. Pads with zeros.
void copyToUtf16(char16* field, int32 units, const char* text);
// Copies 8-bit text into a field of `size` bytes, cut to fit and zero-padded.
void copyToField(char8* field, int32 size, const char* text);
// UTF-16 text (at most `units` units, stops at a zero) as UTF-8.
std::string utf16ToUtf8(const char16* text, int32 units);

}  // namespace vst3
