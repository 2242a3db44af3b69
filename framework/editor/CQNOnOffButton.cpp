// SPDX-License-Identifier: ISC
#include "CQNOnOffButton.h"

#include "QNControlInput.h"

using namespace VSTGUI;

CQNOnOffButton::CQNOnOffButton(const CRect& size, CControlListener* listener, long tag,
                               CBitmap* background)
    : COnOffButton(size, listener, tag, background, kPostListenerUpdate) {}

CQNOnOffButton::~CQNOnOffButton() = default;

void CQNOnOffButton::draw(CDrawContext* context) {
    if (pBackground != nullptr) {
        // The bitmap holds two pictures of equal height: in one 60 high, the off picture starts at
        // 0 and the on picture at 30.
        const CPoint source(0, value == 0.0f ? 0 : pBackground->getHeight() / 2);
        if (bTransparencyEnabled) {
            pBackground->drawTransparent(context, size, source);
        } else {
            pBackground->draw(context, size, source);
        }
    }
    // Drawn last so that the highlight is not covered by the picture.
    CQNExtendedControl::draw(context, size);
    setDirty(false);
}

// Toggles on the press; it neither tracks the pointer nor waits for the
// release, and a Control-click toggles like any other click.
void CQNOnOffButton::mouse(CDrawContext* context, CPoint&, long buttons) {
    if (!qn_acceptClick(*this, context, buttons)) return;
    // Splits at the middle, so the result is exactly 0 or 1: 0 becomes 1, and 1 becomes 0.
    value = value < 0.5f ? 1.0f : 0.0f;
    // The value has flipped already; without a listener there is nobody to report to and no edit
    // gesture is opened.
    if (listener != nullptr) {
        beginEdit();
        listener->valueChanged(context, this);
        endEdit();
    }
    doIdleStuff();
}

bool CQNOnOffButton::isTypeOf(const char* name) const {
    return qn_isTypeName(name, "CQNOnOffButton") || COnOffButton::isTypeOf(name);
}
