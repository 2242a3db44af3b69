// SPDX-License-Identifier: ISC
#include "CControl.h"

#include "CFrame.h"
#include "TypeName.h"

namespace VSTGUI {

// Ties a control's value to its redraws and to the edit gestures of its frame. A change of value
// is enough to make the control dirty, because it then differs from the value last marked clean.
// Gestures go to the frame with the control's tag, and are dropped while there is no frame.
CControl::CControl(const CRect& size_, CControlListener* listener_, long tag_, CBitmap* background)
    : CView(size_), listener(listener_), tag(tag_) {
    if (background) setBackground(background);
}

CControl::~CControl() = default;

void CControl::bounceValue() {
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

bool CControl::isDirty() const {
    return bDirty || value != oldValue;
}

void CControl::setDirty(bool val) {
    CView::setDirty(val);
    // Clean means "drawn at this value".
    if (!val) oldValue = value;
}

void CControl::beginEdit() {
    if (pParentFrame) {
        pParentFrame->setFocusView(this);
        pParentFrame->beginEdit(tag);
    }
}

void CControl::endEdit() {
    if (pParentFrame) pParentFrame->endEdit(tag);
}

bool CControl::checkDefaultValue(CDrawContext* context, long buttons) {
    // The whole button set is compared, so adding Shift to Control and the left button does not
    // reset the value.
    if (buttons != (kControl | kLButton)) return false;
    beginEdit();
    float before = value;
    value = getDefaultValue();
    // The listener hears of the reset inside the edit gesture, and not at all when the value
    // already was the default.
    if (value != before && listener) listener->valueChanged(context, this);
    endEdit();
    return true;
}

void CControl::doIdleStuff() {
    if (pParentFrame) pParentFrame->doIdleStuff();
}

bool CControl::isTypeOf(const char* name) const {
    return sameTypeName(name, "CControl") || CView::isTypeOf(name);
}

}  // namespace VSTGUI
