// SPDX-License-Identifier: ISC
// Flags and enumerations shared by the kit's views, controls and contexts.
#pragma once

namespace VSTGUI {

// Mouse buttons and modifier keys, as a bit set. On Linux the Mac "Command"
// key is reported as kControl (the Ctrl key) and "Option" as kAlt (the Alt
// key); kApple is the Super ("Windows") key. A Mac Control-click has no
// Linux counterpart: the right button gives kRButton.
enum CButton {
    kLButton = 1,
    kMButton = 2,
    kRButton = 4,
    kShift = 8,
    kControl = 16,
    kAlt = 32,
    kApple = 64
};

// How knobs follow the mouse (the host's setting, see PluginGUIEditor::setKnobMode).
enum CKnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// Font ids. A font id is a plain long so that it can be stored and passed
// around as a number; the names stand for sizes of the kit's sans-serif face.
typedef long CFont;
enum CFontId {
    kSystemFont = 0,
    kNormalFontVeryBig = 1,
    kNormalFontBig = 2,
    kNormalFont = 3,
    kNormalFontSmall = 4,
    kNormalFontSmaller = 5,
    kNormalFontVerySmall = 6,
    kSymbolFont = 7,
    kNumStandardFonts = 8
};

// Text face bits.
enum CTxtFace { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2, kUnderlineFace = 4 };

enum CHoriTxtAlign { kLeftText = 0, kCenterText = 1, kRightText = 2 };

enum CDrawStyle { kDrawStroked = 0, kDrawFilled = 1, kDrawFilledAndStroked = 2 };

// When an on/off button tells its listener: before or after it redraws.
enum { kPreListenerUpdate = 0, kPostListenerUpdate = 1 };

// Virtual key codes of VstKeyCode::virt, as VST hosts send them.
enum CVirtualKey {
    kVirtualKeyBack = 1,
    kVirtualKeyTab = 2,
    kVirtualKeyReturn = 4,
    kVirtualKeyEscape = 6,
    kVirtualKeySpace = 7,
    kVirtualKeyEnd = 9,
    kVirtualKeyHome = 10,
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
    kVirtualKeyEnter = 19,
    kVirtualKeyDelete = 22
};

// Modifier bits of VstKeyCode::modifier.
enum CKeyModifier {
    kKeyModifierShift = 1,
    kKeyModifierAlternate = 2,
    kKeyModifierCommand = 4,
    kKeyModifierControl = 8
};

}  // namespace VSTGUI
