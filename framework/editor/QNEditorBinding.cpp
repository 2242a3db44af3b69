// SPDX-License-Identifier: ISC
// The binding of controls to the effect by tag: registration, gestures turned
// into callbacks, and the refresh of controls from parameters, meters and clips.
#include "QNEditor.h"

using namespace VSTGUI;

namespace {

// Texts travel through fixed buffers of this size (255 characters and a zero).
constexpr int32_t TEXT_BUFFER = 256;

// Writes a text to a text display, or a value to any other control.
void showTextOrValue(CControl* control, const char* text, float value) {
    if (CTextEdit* edit = dynamic_cast<CTextEdit*>(control)) {
        edit->setText(text);
    } else if (CTextLabel* label = dynamic_cast<CTextLabel*>(control)) {
        label->setText(text);
        label->setDirty(true);
    } else {
        control->setValue(value);
    }
}

}  // namespace

void QNEditor::addControl(CViewContainer* container, CControl* control) {
    if (container == nullptr || control == nullptr) return;
    controls.push_back(control);
    const long tag = control->getTag();
    if (qn_isParameterTag(tag)) {
        const int32_t index = qn_tagIndex(tag);
        control->setDefaultValue(qn_tagValue(tag, effect->getParameterDefault(index)));
        // A reopened editor shows the parameter's highlight again.
        if (index < parameterCount) setControlHighlight(index, highlightTypes[index]);
    }
    container->addView(control);
}

void QNEditor::clearControls() {
    controls.clear();
}

void QNEditor::valueChanged(CDrawContext*, CControl* control) {
    const long tag = control->getTag();
    const uint32_t bits = qn_tagBits(tag);
    const int32_t index = qn_tagIndex(tag);
    if (qn_isParameterTag(tag)) {
        sendCallback(CALLBACK_AUTOMATE, index, getParameterFromControl(index, control), nullptr, 0);
        refreshReadout();
    } else if ((bits & TAG_CLIP) != 0) {
        // Any clip indicator clears them all.
        effect->resetClips();
    } else if ((bits & TAG_CUSTOM) != 0) {
        handleCustomControl(index, control);
    }
}

float QNEditor::getParameterFromControl(int32_t index, CControl* control) {
    if (CTextEdit* edit = dynamic_cast<CTextEdit*>(control)) {
        char text[TEXT_BUFFER] = {};
        edit->getText(text);
        text[TEXT_BUFFER - 1] = '\0';
        return effect->getParameterFromString(index, text);
    }
    return qn_tagValue(control->getTag(), control->getValue());
}

void QNEditor::handleCustomControl(int32_t, CControl*) {}

void QNEditor::setControlFromParameter(int32_t index, CControl* control) {
    char text[TEXT_BUFFER] = {};
    effect->getParameterValueUnitString(index, text, TEXT_BUFFER - 1);
    showTextOrValue(control, text, qn_tagValue(control->getTag(), effect->getParameter(index)));
}

void QNEditor::setControlFromMeter(int32_t index, CControl* control) {
    char text[TEXT_BUFFER] = {};
    effect->getMeterValueUnitString(index, text, TEXT_BUFFER - 1);
    showTextOrValue(control, text, qn_tagValue(control->getTag(), effect->getMeter(index)));
}

void QNEditor::setControlFromClip(int32_t index, CControl* control) {
    const float lit = effect->getClip(index) == 2 ? 1.0f : 0.0f;
    control->setValue(qn_tagValue(control->getTag(), lit));
}

void QNEditor::setControlFromCustom(int32_t, CControl*) {}

void QNEditor::updateEditor() {
    const int32_t counter = effect->getUpdateCounter();
    if (frame == nullptr) return;
    const bool parametersMoved = counter != lastUpdateCounter;
    const size_t count = controls.size();
    // A hook that changes the list cannot make the loop read past its end.
    for (size_t k = 0; k < count && k < controls.size(); ++k) {
        CControl* control = controls[k];
        const long tag = control->getTag();
        const int32_t index = qn_tagIndex(tag);
        switch (qn_refreshKind(tag)) {
        case QNTagKind::parameter:
            if (parametersMoved) setControlFromParameter(index, control);
            break;
        case QNTagKind::meter:
            setControlFromMeter(index, control);
            break;
        case QNTagKind::clip:
            setControlFromClip(index, control);
            break;
        case QNTagKind::custom:
            setControlFromCustom(index, control);
            break;
        }
    }
    if (parametersMoved) {
        const int32_t parameters = effect->getParameterCount();
        for (int32_t i = 0; i < parameters; ++i) setParameter(i, effect->getParameter(i));
        refreshReadout();
    }
    if (lastUpdateCounter == -1) {
        // First refresh after open: size the frame to the editor and draw it all.
        frame->setSize(toUnits(rect.right - rect.left), toUnits(rect.bottom - rect.top));
        frame->draw(nullptr);
    }
    lastUpdateCounter = counter;
}
