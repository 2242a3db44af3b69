// SPDX-License-Identifier: ISC
// The opening steps every framework control takes on a click, and the wheel
// step they share.
#pragma once

#include "vstgui.h"

// Reads the buttons when the caller did not know them (-1), offers the click
// to the listener (a right click goes to the effect first) and answers
// whether the control should handle it: only with the left button down.
bool qn_acceptClick(VSTGUI::CControl& control, VSTGUI::CDrawContext* context, long& buttons);

// The wheel of the knob and the slider: 0.035 of the value per wheel unit
// (a quarter with Shift), clamped, reported inside an edit gesture when it
// changed. False when the control takes no mouse or wheel input.
bool qn_wheelControl(VSTGUI::CControl& control, bool wheelEnabled, VSTGUI::CDrawContext* context,
                     float distance);

// isTypeOf's name test: false for a null name.
bool qn_isTypeName(const char* asked, const char* name);
