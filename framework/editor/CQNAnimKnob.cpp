// SPDX-License-Identifier: ISC
#include "CQNAnimKnob.h"

#include "KnobDrag.h"
#include "QNControlInput.h"
#include "QNFilmStrip.h"

using namespace VSTGUI;

namespace {

constexpr double PI = 3.14159265358979323846;

// The host's linear mode drags linearly, other modes circularly; Alt swaps them.
bool dragsLinearly(long knobMode, long buttons) {
    // Linear mode without Alt and any other mode with Alt both drag linearly; the remaining two
    // cases drag circularly.
    const bool alt = (buttons & kAlt) != 0;
    return knobMode == kLinearMode ? !alt : alt;
}

}  // namespace

CQNAnimKnob::CQNAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset) {
    // During construction this virtual call runs this class's version, even when the object is of
    // a derived class that overrides it.
    setRotationAngle(DEFAULT_ROTATION);
}

CQNAnimKnob::~CQNAnimKnob() = default;

// For the default 300 degrees the start is (300 + 180) / 2 = 240 degrees, and the negative range
// sweeps clockwise over the top to -60 degrees. That leaves 30 degrees free on each side of the
// bottom. Both values are in radians.
void CQNAnimKnob::setRotationAngle(float angle) {
    // The travel is centred on the top: it starts half the gap left of the bottom.
    setStartAngle(static_cast<float>((static_cast<double>(angle) + PI) / 2.0));
    setRangeAngle(-angle);
}

void CQNAnimKnob::draw(CDrawContext* context) {
    // An inverted strip is read from the other end: a value of 0.25 picks the picture for 0.75.
    const float shown = bInverseBitmap ? 1.0f - value : value;
    const int32_t picture = qn_filmStripIndex(shown, static_cast<int32_t>(subPixmaps));
    if (pBackground != nullptr) {
        // The pictures are stacked vertically, so picture 3 of a strip with 40-unit pictures
        // starts at y = 120.
        const CPoint source(0, picture * heightOfOneImage);
        if (bTransparencyEnabled) {
            pBackground->drawTransparent(context, size, source);
        } else {
            pBackground->draw(context, size, source);
        }
    }
    // The kit's dirty test compares the handle point with the one last drawn.
    valueToPoint(lastDrawnPoint);
    // Drawn after the picture so that the outline lies on top of it.
    CQNExtendedControl::draw(context, size);
    setDirty(false);
}

// Both drag loops call this after setting the value, so the listener hears only of moves that
// leave the control dirty.
void CQNAnimKnob::reportIfChanged(CDrawContext* context) {
    if (isDirty() && listener != nullptr) listener->valueChanged(context, this);
}

void CQNAnimKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!qn_acceptClick(*this, context, buttons)) return;
    // Handled before any tracking starts. The fixed button mask makes the reset independent of
    // other modifiers held with Control.
    if ((buttons & kControl) != 0) {
        checkDefaultValue(context, kControl | kLButton);
        return;
    }
    // A knob outside a frame has no mode to ask for and falls back to circular.
    const long knobMode =
        pParentFrame != nullptr ? pParentFrame->getKnobMode() : static_cast<long>(kCircularMode);
    if (dragsLinearly(knobMode, buttons)) {
        trackLinear(context, where, buttons);
    } else {
        trackCircular(context, where);
    }
    setDirty(true);
    // Closes the gesture that trackLinear or trackCircular opened with beginEdit; a new way out of
    // either loop must still arrive here.
    endEdit();
}

void CQNAnimKnob::trackLinear(CDrawContext* context, CPoint& where, long buttons) {
    LinearKnobDrag drag(value, vmax - vmin, where, buttons);
    beginEdit();
    // A starting point the pointer is not expected to be at, so the first pass handles the press
    // position too.
    CPoint lastPoint(-1, -1);
    do {
        // Read before the move is applied, so Shift can change during a drag and the pass that
        // sees the release still applies the last fetched position.
        buttons = context->getMouseButtons();
        if (where != lastPoint) {
            lastPoint = where;
            value = drag.moveTo(where, buttons);
            // Brings the dragged value back into vmin to vmax before the listener sees it.
            bounceValue();
            reportIfChanged(context);
        }
        getMouseLocation(context, where);
        doIdleStuff();
    } while ((buttons & kLButton) != 0);
}

void CQNAnimKnob::trackCircular(CDrawContext* context, CPoint& where) {
    CPoint relative = where;
    // valueFromPoint works from the control's own corner: with the left edge at 100, a pointer at
    // 130 becomes 30. The shift is made on a copy, because where must stay in the caller's
    // coordinates.
    relative.offset(-size.left, -size.top);
    CircularKnobDrag drag(valueFromPoint(relative), vmin, vmax);
    beginEdit();
    CPoint lastPoint(-1, -1);
    long buttons = 0;
    do {
        buttons = context->getMouseButtons();
        if (where != lastPoint) {
            lastPoint = where;
            relative = where;
            relative.offset(-size.left, -size.top);
            // The drag object gets the value under the pointer, not the point, and turns
            // successive ones into the knob's value within the limits it was given.
            value = drag.moveTo(valueFromPoint(relative));
            reportIfChanged(context);
        }
        getMouseLocation(context, where);
        doIdleStuff();
    } while ((buttons & kLButton) != 0);
}

bool CQNAnimKnob::onWheel(CDrawContext* context, const CPoint&, float distance) {
    return qn_wheelControl(*this, wheelEnabled, context, distance);
}

bool CQNAnimKnob::isTypeOf(const char* name) const {
    return qn_isTypeName(name, "CQNAnimKnob") || CAnimKnob::isTypeOf(name);
}
