// SPDX-License-Identifier: ISC
// Cairo paths shared by the kit's views and an editor's own views that draw
// with the context's cairo (CDrawContext::getCairo).
#pragma once

typedef struct _cairo cairo_t;

namespace VSTGUI {

// Adds a closed sub-path: the rectangle (x, y, w, h) with its corners rounded
// at radius r, drawn clockwise from the top right.
void addRoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace VSTGUI
