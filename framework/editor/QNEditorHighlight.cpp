// SPDX-License-Identifier: ISC
// Parameter highlighting: the palette, the outline or font colour of every
// control bound to a parameter, and the hit test from a point to a parameter.
#include "CQNExtendedControl.h"
#include "QNEditor.h"

using namespace VSTGUI;

CColor QNEditor::getHighlightColor(int32_t type) {
    switch (type) {
    case HIGHLIGHT_NONE:
        return kWhiteCColor;
    case HIGHLIGHT_RED:
        return kRedCColor;
    case HIGHLIGHT_GREEN:
        return kGreenCColor;
    case HIGHLIGHT_BLUE:
        return MakeCColor(0, 153, 255, 255);
    case HIGHLIGHT_AMBER:
        return MakeCColor(255, 204, 0, 255);
    // An unknown type gets white like HIGHLIGHT_NONE, yet setControlHighlight still switches the
    // outline on for it, because it tests the type and not the colour.
    default:
        return kWhiteCColor;
    }
}

void QNEditor::setControlHighlight(int32_t index, int32_t type) {
    const CColor color = getHighlightColor(type);
    for (CControl* control : controls) {
        const long tag = control->getTag();
        // Tag 0x40000003 also has index 3 but belongs to a meter, so the kind is tested besides
        // the index.
        if (!qn_isParameterTag(tag) || qn_tagIndex(tag) != index) continue;
        if (CQNExtendedControl* extended = dynamic_cast<CQNExtendedControl*>(control)) {
            extended->setHighlightColor(type != HIGHLIGHT_NONE, color);
        } else if (CParamDisplay* display = dynamic_cast<CParamDisplay*>(control)) {
            // A display gets no on/off flag here; HIGHLIGHT_NONE turns its font white.
            display->setFontColor(color);
        }
        control->setDirty(true);
    }
    // Kept even when no control matches, so addControl can restore it after reopening.
    if (index >= 0 && index < parameterCount) highlightTypes[index] = type;
}

int32_t QNEditor::getParameterIndexFromPoint(int32_t x, int32_t y) {
    for (CControl* control : controls) {
        const CRect& area = control->getViewSize();
        // Edges count as inside, so where two parameter controls touch, the one registered first
        // wins.
        const bool inside = area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
        if (inside && qn_isParameterTag(control->getTag())) return qn_tagIndex(control->getTag());
    }
    return -1;
}
