// SPDX-License-Identifier: ISC
// The editor's window rectangle and key events as the kit takes them, with
// no host interface behind them. They have the layout hosts use for the same
// records, so a format adapter copies its host's records field by field.
#pragma once

#include <cstdint>

namespace VSTGUI {

// A window rectangle in pixels.
struct EditorRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// A key event: the character, a virtual key (CVirtualKey) and modifier bits
// (CKeyModifier).
struct EditorKeyCode {
    int32_t character;
    unsigned char virt;
    unsigned char modifier;
};

// The names the kit's editors are written against.
typedef EditorRect ERect;
typedef EditorKeyCode VstKeyCode;

}  // namespace VSTGUI
