// SPDX-License-Identifier: ISC
// The value read-out: which parameter it shows and the texts it shows.
#include <cmath>
#include <cstdio>

#include "QNEditor.h"

using namespace VSTGUI;

namespace {

// The host's limit for a parameter's name, display and label texts.
constexpr int32_t HOST_TEXT_LENGTH = 8;
constexpr int32_t READOUT_BUFFER = 64;

}  // namespace

void QNEditor::setValueReadout(CValueReadout* readout) {
    valueReadout = readout;
    refreshReadout();
}

int32_t QNEditor::getReadoutParameter() const {
    // An edit gesture (drag, wheel) shows its parameter wherever the pointer is.
    return editedParameter >= 0 ? editedParameter : hoveredParameter;
}

void QNEditor::getReadoutText(int32_t index, char* text, int32_t length) {
    if (text == nullptr || length < 1) return;
    char name[HOST_TEXT_LENGTH + 1] = {};
    char display[HOST_TEXT_LENGTH + 1] = {};
    char unit[HOST_TEXT_LENGTH + 1] = {};
    effect->getParameterNameString(index, name, HOST_TEXT_LENGTH);
    effect->getParameterValueString(index, display, HOST_TEXT_LENGTH);
    effect->getParameterUnitString(index, unit, HOST_TEXT_LENGTH);
    if (unit[0] != '\0') {
        std::snprintf(text, static_cast<size_t>(length), "%s: %s %s", name, display, unit);
    } else {
        std::snprintf(text, static_cast<size_t>(length), "%s: %s", name, display);
    }
}

void QNEditor::refreshReadout() {
    if (valueReadout == nullptr) return;
    const int32_t index = getReadoutParameter();
    if (index < 0 || index >= parameterCount) {
        valueReadout->setText(nullptr);
        return;
    }
    char text[READOUT_BUFFER] = {};
    getReadoutText(index, text, READOUT_BUFFER);
    valueReadout->setText(text);
}

void QNEditor::onMouseOverView(CView* view) {
    int32_t found = -1;
    // Only registered parameter controls have a read-out; the pointer is
    // compared, never followed, so a view that went away is harmless.
    for (CControl* control : controls) {
        if (static_cast<CView*>(control) != view) continue;
        if (qn_isParameterTag(control->getTag())) found = qn_tagIndex(control->getTag());
        break;
    }
    hoveredParameter = found;
    refreshReadout();
}

CCoord QNEditor::toUnits(int32_t pixels) const {
    const double scale = getScaleFactor();
    if (scale == 1.0) return pixels;
    return static_cast<CCoord>(std::lround(pixels / scale));
}
