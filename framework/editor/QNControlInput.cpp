// SPDX-License-Identifier: ISC
#include "QNControlInput.h"

#include <cstring>

#include "QNFilmStrip.h"

using namespace VSTGUI;

bool qn_acceptClick(CControl& control, CDrawContext* context, long& buttons) {
    if (!control.getMouseEnabled()) return false;
    // Written back through the reference, so the caller goes on with the real button state instead
    // of -1.
    if (buttons == -1) buttons = context->getMouseButtons();
    CControlListener* listener = control.getListener();
    // A nonzero answer means the listener took the click, as QNEditor does when its context-click
    // callback succeeds, so the control must leave it alone.
    if (listener != nullptr && listener->controlModifierClicked(context, &control, buttons) != 0) {
        return false;
    }
    return (buttons & kLButton) != 0;
}

bool qn_wheelControl(CControl& control, bool wheelEnabled, CDrawContext* context, float distance) {
    if (!control.getMouseEnabled() || !wheelEnabled) return false;
    const bool fine = (context->getMouseButtons() & kShift) != 0;
    const float step = fine ? QN_WHEEL_FINE_STEP : QN_WHEEL_STEP;
    control.setValue(control.getValue() + distance * step);
    control.bounceValue();
    CControlListener* listener = control.getListener();
    if (control.isDirty() && listener != nullptr) {
        control.beginEdit();
        listener->valueChanged(context, &control);
        control.endEdit();
    }
    // True even when nothing was reported, for example without a listener: the control has taken
    // the wheel movement.
    return true;
}

bool qn_isTypeName(const char* asked, const char* name) {
    return asked != nullptr && std::strcmp(asked, name) == 0;
}
