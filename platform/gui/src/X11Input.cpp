// SPDX-License-Identifier: ISC
#include "X11Input.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "CConstants.h"

namespace VSTGUI {

// Translates X11 button masks, button numbers and key events into the kit's bits and key codes. X
// fills an event's state with what was held just before it, so a press does not include its own
// button there; the press handler therefore combines buttonsFromX11State() with
// buttonFromX11Button(). For keys, virtualKey() is tried first and the typed character is used
// only when it finds nothing.
long buttonsFromX11State(unsigned int state) {
    long buttons = 0;
    if (state & Button1Mask) buttons |= kLButton;
    if (state & Button2Mask) buttons |= kMButton;
    if (state & Button3Mask) buttons |= kRButton;
    if (state & ShiftMask) buttons |= kShift;
    // Ctrl stands for the Mac's Command key, Alt for Option, Super for the Apple key.
    if (state & ControlMask) buttons |= kControl;
    if (state & Mod1Mask) buttons |= kAlt;
    if (state & Mod4Mask) buttons |= kApple;
    return buttons;
}

long buttonFromX11Button(unsigned int button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        // Zero tells the press handler to ignore the button; it deals with wheel buttons 4 and 5
        // before calling here.
        return 0;
    }
}

namespace {

unsigned char virtualKey(KeySym sym) {
    switch (sym) {
    case XK_BackSpace:
        return kVirtualKeyBack;
    case XK_Tab:
        return kVirtualKeyTab;
    case XK_Return:
        return kVirtualKeyReturn;
    case XK_Escape:
        return kVirtualKeyEscape;
    case XK_space:
        return kVirtualKeySpace;
    case XK_End:
        return kVirtualKeyEnd;
    case XK_Home:
        return kVirtualKeyHome;
    case XK_Left:
        return kVirtualKeyLeft;
    case XK_Up:
        return kVirtualKeyUp;
    case XK_Right:
        return kVirtualKeyRight;
    case XK_Down:
        return kVirtualKeyDown;
    case XK_KP_Enter:
        return kVirtualKeyEnter;
    case XK_Delete:
        return kVirtualKeyDelete;
    default:
        // Zero means no virtual key, which lets keyCodeFromX11() look for a character instead.
        return 0;
    }
}

}  // namespace

VstKeyCode keyCodeFromX11(XKeyEvent& event) {
    VstKeyCode code{};
    char text[8] = {0};
    KeySym sym = 0;
    // XLookupString returns a byte count and adds no terminator; the spare byte stays zero.
    int n = XLookupString(&event, text, sizeof(text) - 1, &sym, nullptr);
    // Space is found here, so it travels as a virtual key and its character stays 0.
    code.virt = virtualKey(sym);
    // Unsigned, so that Latin-1 letters pass the range test: byte 0xE9 is 233 here but could be
    // -23 as a plain char. Ctrl+A yields 1 and is dropped, leaving only the modifier.
    unsigned char c = n == 1 ? static_cast<unsigned char>(text[0]) : 0;
    // Printable characters only; control keys travel as virtual keys.
    if (code.virt == 0 && c >= 32 && c != 127) code.character = c;
    if (event.state & ShiftMask) code.modifier |= kKeyModifierShift;
    if (event.state & Mod1Mask) code.modifier |= kKeyModifierAlternate;
    if (event.state & ControlMask) code.modifier |= kKeyModifierControl;
    if (event.state & Mod4Mask) code.modifier |= kKeyModifierCommand;
    return code;
}

}  // namespace VSTGUI
