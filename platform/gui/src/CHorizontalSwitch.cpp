// SPDX-License-Identifier: ISC
#include "CHorizontalSwitch.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "TypeName.h"

namespace VSTGUI {

// Shows one picture out of a vertical strip and sets its value from the horizontal position of the
// mouse. A press starts an edit and a loop that turns the pointer position into one of
// iMaxPositions steps, tells the listener of changes and runs idle work until the left button is
// up. Drawing goes the other way, from the value to the nearest of subPixmaps pictures, so the two
// counts may differ.
CHorizontalSwitch::CHorizontalSwitch(const CRect& size_, CControlListener* listener_, long tag_,
                                     long subPixmaps_, CCoord heightOfOneImage_,
                                     long iMaxPositions_, CBitmap* background,
                                     const CPoint& offset_)
    : CControl(size_, listener_, tag_, background), subPixmaps(subPixmaps_),
      heightOfOneImage(heightOfOneImage_), iMaxPositions(iMaxPositions_), offset(offset_) {
    setDefaultValue(0.f);
}

CHorizontalSwitch::~CHorizontalSwitch() = default;

long CHorizontalSwitch::pictureIndex() const {
    float range = vmax - vmin;
    float v = range != 0.f ? (value - vmin) / range : 0.f;
    // Adding 0.5 rounds to the nearest picture: with 4 pictures and v at 0.5, 3 * 0.5 + 0.5 gives
    // picture 2.
    long n = static_cast<long>(static_cast<float>(subPixmaps - 1) * v + 0.5f);
    if (n > subPixmaps - 1) n = subPixmaps - 1;
    if (n < 0) n = 0;
    return n;
}

void CHorizontalSwitch::draw(CDrawContext* context) {
    if (pBackground) {
        CPoint source(offset.h, offset.v + pictureIndex() * heightOfOneImage);
        if (bTransparencyEnabled)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    setDirty(false);
}

void CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!bMouseEnabled) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && listener->controlModifierClicked(context, this, buttons)) return;
    if (!(buttons & kLButton)) return;
    if (checkDefaultValue(context, buttons)) return;
    // Counts and widths below 1 become 1, which keeps the division in the loop valid.
    long positions = iMaxPositions > 0 ? iMaxPositions : 1;
    CCoord width = size.width() > 0 ? size.width() : 1;
    beginEdit();
    do {
        // Read at the top, so the pass that sees the release still applies the last position.
        buttons = context->getMouseButtons();
        // Equal-width slots side by side; outside the control the nearest end.
        long position = static_cast<long>((where.h - size.left) * positions / width);
        if (where.h < size.left) position = 0;
        if (position > positions - 1) position = positions - 1;
        if (position < 0) position = 0;
        // With 4 positions on a width of 100, a pointer at 60 falls in slot 2 and gives vmin plus
        // two thirds of the range. A single position gives vmin.
        value = positions > 1 ? vmin + static_cast<float>(position) /
                                           static_cast<float>(positions - 1) * (vmax - vmin)
                              : vmin;
        if (isDirty() && listener) listener->valueChanged(context, this);
        getMouseLocation(context, where);
        doIdleStuff();
    } while (buttons & kLButton);
    endEdit();
}

bool CHorizontalSwitch::isTypeOf(const char* name) const {
    return sameTypeName(name, "CHorizontalSwitch") || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
