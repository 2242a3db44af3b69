// SPDX-License-Identifier: ISC
#include "COnOffButton.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "TypeName.h"

namespace VSTGUI {

// A two-state button that flips on a left click and shows the upper or lower half of its bitmap.
// The style decides whether the idle work, which repaints, comes before or after the listener is
// told. There is no drag loop: one press makes one change.
COnOffButton::COnOffButton(const CRect& size_, CControlListener* listener_, long tag_,
                           CBitmap* background, long style_)
    : CControl(size_, listener_, tag_, background), style(style_) {}

COnOffButton::~COnOffButton() = default;

void COnOffButton::draw(CDrawContext* context) {
    if (pBackground) {
        // Off above, on below.
        CPoint source(0, value != 0.f ? pBackground->getHeight() / 2 : 0);
        if (bTransparencyEnabled)
            pBackground->drawTransparent(context, size, source);
        else
            pBackground->draw(context, size, source);
    }
    setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    if (!bMouseEnabled) return;
    // A value of -1 means that the caller did not pass the buttons, so the context is asked.
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && listener->controlModifierClicked(context, this, buttons)) return;
    if (!(buttons & kLButton)) return;
    // Any value other than 0 counts as on, so 0.5 also flips to 0.
    value = value != 0.f ? 0.f : 1.f;
    if (style == kPostListenerUpdate) {
        // Show the new state first, then tell the listener.
        doIdleStuff();
        if (listener) {
            beginEdit();
            listener->valueChanged(context, this);
            endEdit();
        }
    } else {
        // Here the listener goes first, so changes it makes can be painted by the idle pass that
        // follows.
        if (listener) {
            beginEdit();
            listener->valueChanged(context, this);
            endEdit();
        }
        doIdleStuff();
    }
}

bool COnOffButton::isTypeOf(const char* name) const {
    return sameTypeName(name, "COnOffButton") || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
