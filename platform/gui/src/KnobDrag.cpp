// SPDX-License-Identifier: ISC
#include "KnobDrag.h"

#include <cmath>

#include "CConstants.h"
#include "KnobGeometry.h"

namespace VSTGUI {

namespace {

// Turns pointer movement into knob values. A linear drag multiplies the distance from its anchor,
// right and up counting as positive, by a step: at zoom 1 the full range takes 200 pixels, or 800
// with Shift. A circular drag filters the values it is given so that they stop at an end instead
// of leaping to the other.
constexpr float LINEAR_PIXELS = 200.f;
constexpr float LINEAR_FINE_PIXELS = 800.f;

}  // namespace

LinearKnobDrag::LinearKnobDrag(float value, float range_, const CPoint& anchor_, long buttons,
                               float zoom_)
    : range(range_), zoom(zoom_ > 0.f ? zoom_ : 1.f), startValue(value), step(0.f), anchor(anchor_),
      lastButtons(buttons) {
    step = stepFor(buttons);
}

float LinearKnobDrag::stepFor(long buttons) const {
    return range / ((buttons & kShift) ? LINEAR_FINE_PIXELS : LINEAR_PIXELS) / zoom;
}

float LinearKnobDrag::moveTo(const CPoint& where, long buttons) {
    const float distance = static_cast<float>((where.h - anchor.h) + (anchor.v - where.v));
    if (buttons != lastButtons) {
        // Re-anchor so that the value does not jump when Shift changes.
        const float newStep = stepFor(buttons);
        // With range 1 and distance 100, pressing Shift takes the step from 0.005 to 0.00125:
        // startValue rises by 0.375, the distance now adds 0.125, and the sum is still 0.5.
        startValue = startValue + (step - newStep) * distance;
        step = newStep;
        lastButtons = buttons;
    }
    // Not clamped, so it can lie outside the range.
    return startValue + distance * step;
}

CircularKnobDrag::CircularKnobDrag(float firstValue, float vmin_, float vmax_)
    : previous(firstValue), vmin(vmin_), vmax(vmax_), halfRange((vmax_ - vmin_) * 0.5f) {}

float CircularKnobDrag::moveTo(float reached) {
    // In a range of 0 to 1, going from 0.9 to 0.1 counts as passing the end and gives 1. previous
    // stays at 0.9, so the end holds until the pointer comes back.
    if (previous - reached > halfRange) return vmax;
    if (reached - previous > halfRange) return vmin;
    previous = reached;
    return reached;
}

float knobValueAtPoint(const CPoint& relative, CCoord width, CCoord height, float startAngle,
                       float rangeAngle, float vmin, float vmax) {
    const double dx = static_cast<double>(relative.h) - width * 0.5;
    const double dy = height * 0.5 - static_cast<double>(relative.v);
    const double alpha = std::atan2(dy, dx);
    const double share = travelShareOfAngle(alpha, startAngle, rangeAngle);
    return vmin + static_cast<float>(share) * (vmax - vmin);
}

}  // namespace VSTGUI
