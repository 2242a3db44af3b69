// SPDX-License-Identifier: ISC
// The rule of dragging the horizontal slider, apart from any window: the
// value follows the pointer's x position over the travel; with Shift it moves
// a quarter as fast, measured from the last point reached without Shift.
#pragma once

#include "CGeometry.h"

class QNSliderDrag {
public:
    // left: the slider's left edge; margin and travel in pixels from the
    // bitmap (travel above 0); value: the value when the drag began.
    QNSliderDrag(VSTGUI::CCoord left, double margin, double travel, float value);

    // The value (not clamped) for the pointer at x with these buttons.
    float moveTo(VSTGUI::CCoord x, long buttons);

    // The x position the fine mode measures from.
    double getAnchor() const { return anchor; }

private:
    double left;
    double margin;
    double travel;
    double anchor;
};
