// SPDX-License-Identifier: ISC
#include "CSplashScreen.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "TypeName.h"

namespace VSTGUI {

// A click area that opens a larger picture over the frame and closes it at the next click. Opening
// makes the control the frame's modal view and swaps its size for toDisplay; unSplash undoes both.
// A value of 1 stands for open and 0 for closed, and the listener hears of each switch.
CSplashScreen::CSplashScreen(const CRect& size_, CControlListener* listener_, long tag_,
                             CBitmap* background, const CRect& toDisplay_, const CPoint& offset_)
    : CControl(size_, listener_, tag_, background), toDisplay(toDisplay_), keepSize(size_),
      offset(offset_) {}

CSplashScreen::~CSplashScreen() = default;

void CSplashScreen::draw(CDrawContext* context) {
    // The picture shows only while this control is the frame's modal view.
    bool shown = value != 0.f && pParentFrame && pParentFrame->getModalView() == this;
    if (shown && pBackground) {
        if (bTransparencyEnabled) {
            // A bitmapTransparency of 0 selects drawTransparent and not a blend.
            if (bitmapTransparency)
                pBackground->drawAlphaBlend(context, toDisplay, offset, bitmapTransparency);
            else
                pBackground->drawTransparent(context, toDisplay, offset);
        } else {
            pBackground->draw(context, toDisplay, offset);
        }
    }
    setDirty(false);
}

bool CSplashScreen::hitTest(const CPoint& where, long buttons) const {
    return CControl::hitTest(where, buttons);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    if (!bMouseEnabled) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && listener->controlModifierClicked(context, this, buttons)) return;
    if (!(buttons & kLButton)) return;
    if (value != 0.f) {
        unSplash(context);
        return;
    }
    // The frame refuses while another modal view is open. Value and size then stay as they were.
    if (pParentFrame && pParentFrame->setModalView(this)) {
        value = 1.f;
        // Saved at each opening, so a size changed since construction comes back on closing.
        keepSize = size;
        size = toDisplay;
        // The whole picture takes the mouse, so a click anywhere on it closes it.
        mouseableArea = toDisplay;
        if (listener) listener->valueChanged(context, this);
    }
    setDirty(true);
}

void CSplashScreen::unSplash(CDrawContext* context) {
    value = 0.f;
    size = keepSize;
    mouseableArea = keepSize;
    // Closing marks the whole frame dirty, so the views under the picture are painted again.
    if (pParentFrame && pParentFrame->getModalView() == this) pParentFrame->setModalView(nullptr);
    setDirty(true);
    if (listener) listener->valueChanged(context, this);
}

bool CSplashScreen::isTypeOf(const char* name) const {
    return sameTypeName(name, "CSplashScreen") || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
