// SPDX-License-Identifier: ISC
#include "CQNExtendedControl.h"

using namespace VSTGUI;

CQNExtendedControl::~CQNExtendedControl() = default;

// Only stores the settings; no redraw is requested here, nor in setHighlightColor.
void CQNExtendedControl::setHighlighting(bool enabled, CRect rect, int32_t shape) {
    highlightEnabled = enabled;
    highlightRect = rect;
    highlightShape = shape;
}

void CQNExtendedControl::setHighlightColor(bool on, CColor color) {
    highlightOn = on;
    highlightColor = color;
}

void CQNExtendedControl::setWheelEnabled(bool enabled) {
    wheelEnabled = enabled;
}

void CQNExtendedControl::draw(CDrawContext* context, CRect controlRect) {
    // Moves the stored rectangle to the control's place: a left of 2 on a control at 100 is
    // stroked at 102.
    const CRect outline(controlRect.left + highlightRect.left, controlRect.top + highlightRect.top,
                        controlRect.left + highlightRect.right,
                        controlRect.top + highlightRect.bottom);
    // Returns before the context is touched, so nothing needs restoring.
    if (!(highlightOn && highlightEnabled)) return;
    // The context is shared with whatever is drawn next, so its colour is put back at the end,
    // even for an unknown shape.
    const CColor previous = context->getFrameColor();
    context->setFrameColor(highlightColor);
    if (highlightShape == HIGHLIGHT_RECTANGLE) {
        context->drawRect(outline, kDrawStroked);
    } else if (highlightShape == HIGHLIGHT_ELLIPSE) {
        context->drawEllipse(outline, kDrawStroked);
    }
    context->setFrameColor(previous);
}
