// SPDX-License-Identifier: ISC
#include "CQNHorizontalAnimSlider.h"

#include "QNControlInput.h"
#include "QNFilmStrip.h"
#include "QNSliderDrag.h"

using namespace VSTGUI;

CQNHorizontalAnimSlider::CQNHorizontalAnimSlider(const CRect& size, CControlListener* listener,
                                                 long tag, long subPixmaps, CCoord heightOfOneImage,
                                                 long maxPositions, CBitmap* background,
                                                 const CPoint& offset, float fraction)
    : CHorizontalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, maxPositions, background,
                        offset),
      travelFraction(fraction) {}

CQNHorizontalAnimSlider::~CQNHorizontalAnimSlider() = default;

void CQNHorizontalAnimSlider::draw(CDrawContext* context) {
    if (pBackground != nullptr) {
        // The pictures follow the position count, not the sub-picture count.
        const int32_t picture = qn_filmStripIndex(value, static_cast<int32_t>(iMaxPositions));
        // The pictures are stacked vertically, so the chosen one starts at its index times the
        // height of one picture.
        const CPoint source(0, picture * heightOfOneImage);
        if (bTransparencyEnabled) {
            pBackground->drawTransparent(context, size, source);
        } else {
            pBackground->draw(context, size, source);
        }
    }
    // Comes after the picture, so the outline stays visible, and is drawn even without a
    // background.
    CQNExtendedControl::draw(context, size);
    setDirty(false);
}

void CQNHorizontalAnimSlider::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!qn_acceptClick(*this, context, buttons)) return;
    // The reset returns before beginEdit below, so it never enters the drag loop or its edit
    // gesture.
    if ((buttons & kControl) != 0) {
        checkDefaultValue(context, kControl | kLButton);
        return;
    }
    // The travel comes from the bitmap; without one, or without a travel, the
    // pointer has nothing to follow and the click is ignored.
    if (pBackground == nullptr) return;
    const CCoord width = pBackground->getWidth();
    // With a bitmap 200 wide and a fraction of 0.75 the travel is 150 and the margin on each side
    // (200 - 150) / 2 = 25.
    const float travelSingle = static_cast<float>(width) * travelFraction;
    // Written as a negated comparison so that a NaN travel is turned away along with zero and
    // negative ones.
    if (!(travelSingle > 0.0f)) return;
    const double travel = travelSingle;
    const double margin = (static_cast<double>(width) - travel) * 0.5;
    // Starts from the current value and the control's left edge, since where.h is not relative to
    // the control.
    QNSliderDrag drag(size.left, margin, travel, value);
    beginEdit();
    // The body runs at least once, so a click without any movement is handled too. Buttons are
    // read on every pass so that Shift can be pressed or let go during the drag.
    do {
        buttons = context->getMouseButtons();
        value = drag.moveTo(where.h, buttons);
        // Limits the value to the control's range before the listener is told.
        bounceValue();
        // Passes that leave the control clean are not reported, so holding the pointer still does
        // not flood the listener.
        if (isDirty() && listener != nullptr) listener->valueChanged(context, this);
        getMouseLocation(context, where);
        doIdleStuff();
    } while ((buttons & kLButton) != 0);
    // Pairs with beginEdit above; nothing between the two returns early.
    endEdit();
}

// The pointer position is not needed; the switch from the mix-in is passed along so the shared
// helper can honour it.
bool CQNHorizontalAnimSlider::onWheel(CDrawContext* context, const CPoint&, float distance) {
    return qn_wheelControl(*this, wheelEnabled, context, distance);
}

bool CQNHorizontalAnimSlider::isTypeOf(const char* name) const {
    return qn_isTypeName(name, "CQNHorizontalSlider") || CHorizontalSwitch::isTypeOf(name);
}
