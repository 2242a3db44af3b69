// SPDX-License-Identifier: ISC
// Translating X11 input into the kit's terms.
#pragma once

#include <X11/Xlib.h>

#include "EditorTypes.h"

namespace VSTGUI {

// Button and modifier state bits (X "state" field) as CButton bits.
long buttonsFromX11State(unsigned int state);
// The CButton bit of an X button number 1 to 3, else 0.
long buttonFromX11Button(unsigned int button);
// A key event as a VstKeyCode (character, virtual key, modifiers).
VstKeyCode keyCodeFromX11(XKeyEvent& event);

}  // namespace VSTGUI
