// SPDX-License-Identifier: ISC
#include "CKnob.h"

#include <cmath>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "KnobDrag.h"
#include "TypeName.h"

namespace VSTGUI {

namespace {

// Rotary controls that map a value to an angle and a mouse position back to a value. This helper
// scales a value to 0..1, with 0 for an empty range, and both the handle position and the picture
// choice build on it. A drag, wheel turn or arrow key changes the value, puts it through
// bounceValue and tells the listener between beginEdit and endEdit. CAnimKnob keeps that input
// handling but draws a picture from a strip in place of the handle.
float normalised(float value, float vmin, float vmax) {
    float range = vmax - vmin;
    return range != 0.f ? (value - vmin) / range : 0.f;
}

}  // namespace

CKnob::CKnob(const CRect& size_, CControlListener* listener_, long tag_, CBitmap* background,
             CBitmap* handle, const CPoint& offset_)
    : CControl(size_, listener_, tag_, background), offset(offset_), colorHandle(kWhiteCColor),
      colorShadowHandle(kGreyCColor) {
    setHandleBitmap(handle);
    // From the lower left, clockwise over the top to the lower right.
    setStartAngle(static_cast<float>(5.0 * M_PI / 4.0));
    setRangeAngle(static_cast<float>(-3.0 * M_PI / 2.0));
}

CKnob::~CKnob() {
    if (pHandle) pHandle->forget();
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
    // Taken before the old bitmap is released, so setting the same bitmap again cannot drop its
    // last reference.
    if (bitmap) bitmap->remember();
    if (pHandle) pHandle->forget();
    pHandle = bitmap;
    setDirty(true);
}

void CKnob::setStartAngle(float val) {
    startAngle = val;
    setDirty(true);
}

void CKnob::setRangeAngle(float val) {
    rangeAngle = val;
    setDirty(true);
}

// The result is relative to the control's top left corner. The sine is subtracted because v grows
// downwards. On a 40 by 40 knob with an inset of 3 and the default angles, the middle value gives
// 225 - 135 = 90 degrees, radius 17 and the point (20, 3).
void CKnob::valueToPoint(CPoint& point) const {
    double cx = size.width() * 0.5;
    double cy = size.height() * 0.5;
    double radius = (cx < cy ? cx : cy) - static_cast<double>(inset);
    double alpha =
        static_cast<double>(startAngle) +
        static_cast<double>(normalised(value, vmin, vmax)) * static_cast<double>(rangeAngle);
    point.h = static_cast<CCoord>(std::lround(cx + std::cos(alpha) * radius));
    point.v = static_cast<CCoord>(std::lround(cy - std::sin(alpha) * radius));
}

// The way back from valueToPoint. It expects a point relative to the control's top left corner, so
// callers subtract that corner first.
float CKnob::valueFromPoint(CPoint& point) const {
    return knobValueAtPoint(point, size.width(), size.height(), startAngle, rangeAngle, vmin, vmax);
}

void CKnob::draw(CDrawContext* context) {
    if (pBackground) {
        if (bTransparencyEnabled)
            pBackground->drawTransparent(context, size, offset);
        else
            pBackground->draw(context, size, offset);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
    CPoint point;
    valueToPoint(point);
    // From control coordinates to the frame coordinates that the context draws in.
    point.offset(size.left, size.top);
    if (pHandle) {
        CCoord w = pHandle->getWidth();
        CCoord h = pHandle->getHeight();
        // Right and bottom are the left and top edges plus the full size, so halving an odd width
        // does not shrink the picture.
        CRect r(point.h - w / 2, point.v - h / 2, point.h - w / 2 + w, point.v - h / 2 + h);
        pHandle->drawTransparent(context, r);
        return;
    }
    CPoint centre(size.left + size.width() / 2, size.top + size.height() / 2);
    CColor keep = context->getFrameColor();
    // The shadow line goes first, one unit down and to the right, so the handle line lies on top
    // of it.
    context->setFrameColor(colorShadowHandle);
    context->moveTo(CPoint(centre.h + 1, centre.v + 1));
    context->lineTo(CPoint(point.h + 1, point.v + 1));
    context->setFrameColor(colorHandle);
    context->moveTo(centre);
    context->lineTo(point);
    context->setFrameColor(keep);
}

void CKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!bMouseEnabled) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && listener->controlModifierClicked(context, this, buttons)) return;
    if (!(buttons & kLButton)) return;
    if (checkDefaultValue(context, buttons)) return;

    long mode = pParentFrame ? pParentFrame->getKnobMode() : static_cast<long>(kCircularMode);
    // Alt switches between linear and circular dragging.
    bool linear = (mode == kLinearMode) != ((buttons & kAlt) != 0);
    // Value at the press and, below, the value that the pressed angle stands for. The relative
    // circular mode needs both.
    float startValue = value;
    CPoint topLeft(size.left, size.top);
    CPoint relative(where.h - topLeft.h, where.v - topLeft.v);
    float firstAngleValue = valueFromPoint(relative);
    LinearKnobDrag linearDrag(value, vmax - vmin, where, buttons, zoomFactor);
    // Chosen to differ from a normal pointer position, so the first pass already handles the
    // press. In plain circular mode the knob then jumps to the clicked angle.
    CPoint lastPoint(-1, -1);

    beginEdit();
    do {
        buttons = context->getMouseButtons();
        // A resting pointer skips the work on the value, but the loop still runs idle work and
        // watches the button.
        if (where != lastPoint) {
            lastPoint = where;
            if (linear) {
                value = linearDrag.moveTo(where, buttons);
            } else {
                CPoint p(where.h - topLeft.h, where.v - topLeft.v);
                float v = valueFromPoint(p);
                // Relative mode adds just the distance turned: a start of 0.3, pressed at 0.5 and
                // moved to 0.6, gives 0.4. Plain circular mode takes the angle's value as it is.
                value = mode == kRelativCircularMode ? startValue + (v - firstAngleValue) : v;
            }
            // A relative drag can leave the range, as 0.9 + 0.3 = 1.2 does on a range of 0 to 1,
            // so the value is limited before the listener hears of it.
            bounceValue();
            if (isDirty() && listener) listener->valueChanged(context, this);
        }
        getMouseLocation(context, where);
        doIdleStuff();
    } while (buttons & kLButton);
    endEdit();
}

bool CKnob::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    (void)where;
    if (!bMouseEnabled) return false;
    // wheelInc is a share of the range: at 0.1 on a range of 0 to 10, a distance of 2 adds 2.
    value = value + distance * wheelInc * (vmax - vmin);
    bounceValue();
    if (isDirty() && listener) {
        // The edit is opened only for a real change, so a turn against the end stop starts none.
        beginEdit();
        listener->valueChanged(context, this);
        endEdit();
    }
    return true;
}

long CKnob::onKeyDown(VstKeyCode& keyCode) {
    float direction = 0.f;
    switch (keyCode.virt) {
    case kVirtualKeyUp:
    case kVirtualKeyRight:
        direction = 1.f;
        break;
    case kVirtualKeyDown:
    case kVirtualKeyLeft:
        direction = -1.f;
        break;
    default:
        // Not used here; CFrame::onKeyDown then offers the key to its container.
        return -1;
    }
    float increment = wheelInc * (vmax - vmin);
    // Shift makes the step ten times finer.
    if (keyCode.modifier & kKeyModifierShift) increment *= 0.1f;
    value = value + direction * increment;
    bounceValue();
    if (isDirty() && listener) {
        beginEdit();
        // Key events carry no drawing context, so the listener gets null here.
        listener->valueChanged(nullptr, this);
        endEdit();
    }
    return 1;
}

bool CKnob::isDirty() const {
    return CControl::isDirty();
}

bool CKnob::isTypeOf(const char* name) const {
    return sameTypeName(name, "CKnob") || CControl::isTypeOf(name);
}

CAnimKnob::CAnimKnob(const CRect& size_, CControlListener* listener_, long tag_, long subPixmaps_,
                     CCoord heightOfOneImage_, CBitmap* background, const CPoint& offset_)
    : CKnob(size_, listener_, tag_, background, nullptr, offset_), subPixmaps(subPixmaps_),
      heightOfOneImage(heightOfOneImage_), lastDrawnPoint(-1, -1) {}

CAnimKnob::~CAnimKnob() = default;

void CAnimKnob::draw(CDrawContext* context) {
    float v = normalised(value, vmin, vmax);
    // Reverses the strip, so the lowest value shows the last picture.
    if (bInverseBitmap) v = 1.f - v;
    // The nearest picture, kept inside the strip.
    long n = static_cast<long>(static_cast<float>(subPixmaps - 1) * v + 0.5f);
    // The upper limit comes first and the lower one last, so a strip count of 0 ends at picture 0
    // and not at -1.
    if (n > subPixmaps - 1) n = subPixmaps - 1;
    if (n < 0) n = 0;
    if (pBackground) {
        CPoint source(offset.h, offset.v + n * heightOfOneImage);
        if (bTransparencyEnabled)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    // Kept for isDirty, which compares it with the point for the current value.
    valueToPoint(lastDrawnPoint);
    setDirty(false);
}

// A value change that moves the point asks for a redraw even if no flag was set. Smaller changes
// depend on the base class's answer.
bool CAnimKnob::isDirty() const {
    CPoint p;
    valueToPoint(p);
    return p != lastDrawnPoint || CKnob::isDirty();
}

bool CAnimKnob::isTypeOf(const char* name) const {
    return sameTypeName(name, "CAnimKnob") || CKnob::isTypeOf(name);
}

}  // namespace VSTGUI
