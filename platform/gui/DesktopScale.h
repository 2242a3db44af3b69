// SPDX-License-Identifier: ISC
// The scale an editor is drawn at on this desktop: 1, 1.5 or 2 pixels per
// layout unit. Asked in this order: our own override VODRIN_UI_SCALE, the
// toolkit's GDK_SCALE, then Xft.dpi from the X resource database of the
// display in DISPLAY (96 dpi is 1x); 1 when none of them says.
#pragma once

namespace VSTGUI {

double desktopScaleFactor();

// The steps editors are drawn at: values up to 1.25 give 1, up to 1.75 give
// 1.5, larger ones 2; anything unreadable, zero or negative gives 0 ("not said").
double snapScaleFactor(double factor);
// A factor written as a number ("2", "1.5"); 0 when the text is not one.
double scaleFactorFromText(const char* text);
// Xft.dpi / 96 from X resources in the form XResourceManagerString gives
// ("Xft.dpi:\t144\n..."); 0 when the text has no readable Xft.dpi.
double scaleFactorFromResources(const char* resources);

}  // namespace VSTGUI
