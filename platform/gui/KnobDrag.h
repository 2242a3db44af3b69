// SPDX-License-Identifier: ISC
// The rules of dragging a knob, apart from any window: each class turns the
// pointer states of one drag into values, so the controls' mouse loops only
// read the pointer and report, and the rules can be checked with pointer
// paths alone.
#pragma once

#include "CGeometry.h"

namespace VSTGUI {

// Linear dragging: pixels to the right plus pixels upwards move the value,
// the whole range in 200 pixels (800 with kShift) divided by the zoom.
// Pressing or releasing Shift changes the rate from the point reached, so the
// value does not jump. Values are not clamped here.
class LinearKnobDrag {
public:
    LinearKnobDrag(float value, float range, const CPoint& anchor, long buttons, float zoom = 1.f);
    // The value for the pointer at where with these buttons.
    float moveTo(const CPoint& where, long buttons);

private:
    float stepFor(long buttons) const;

    float range;
    float zoom;
    float startValue;
    float step;
    CPoint anchor;
    long lastButtons;
};

// Circular dragging that holds the ends: the value follows the pointer's
// angle, but a jump of more than half the range means the pointer crossed
// the gap below the knob, so the value stays at the end it came from until
// the pointer comes back into the travel.
class CircularKnobDrag {
public:
    // firstValue: the value under the pointer where the drag began.
    CircularKnobDrag(float firstValue, float vmin, float vmax);
    // The value for the pointer at an angle whose value is reached.
    float moveTo(float reached);

private:
    float previous;
    float vmin;
    float vmax;
    float halfRange;
};

// The value a knob of width x height shows at a point relative to its
// top-left corner: the share of the travel (start angle turning by range
// angle, radians, counter-clockwise from the right with y upwards) at the
// point's angle round the centre; in the gap, the nearer end.
float knobValueAtPoint(const CPoint& relative, CCoord width, CCoord height, float startAngle,
                       float rangeAngle, float vmin, float vmax);

}  // namespace VSTGUI
