// SPDX-License-Identifier: ISC
// Edit gestures and clicks: begin and end of an edit with touch and release,
// and the right click offered to the effect as a context click.
#include "QNEditor.h"
#include "QNEditorPacking.h"

using namespace VSTGUI;

namespace {

// Text entry holds the focus in a parameter display; such gestures do not touch.
bool focusAllowsTouch(CFrame* frame) {
    CView* focus = frame->getFocusView();
    return focus == nullptr || dynamic_cast<CParamDisplay*>(focus) == nullptr;
}

}  // namespace

void QNEditor::beginEdit(long tag) {
    if (!qn_isParameterTag(tag)) return;
    const int32_t index = qn_tagIndex(tag);
    editedParameter = index;
    sendCallback(CALLBACK_BEGIN_EDIT, index, 0.0f, nullptr, 0);
    if (frame != nullptr && focusAllowsTouch(frame)) {
        sendCallback(CALLBACK_TOUCH, index, 0.0f, nullptr, 0);
    }
    refreshReadout();
}

void QNEditor::endEdit(long tag) {
    if (!qn_isParameterTag(tag)) return;
    const int32_t index = qn_tagIndex(tag);
    if (index != editedParameter) return;
    if (frame != nullptr && focusAllowsTouch(frame)) {
        sendCallback(CALLBACK_RELEASE, index, 0.0f, nullptr, 0);
    }
    sendCallback(CALLBACK_END_EDIT, index, 0.0f, nullptr, 0);
    editedParameter = -1;
    refreshReadout();
}

long QNEditor::controlModifierClicked(CDrawContext* context, CControl* control, long buttons) {
    if (buttons != kRButton) return 0;
    CPoint where(0, 0);
    control->getMouseLocation(context, where);
    return sendCallback(CALLBACK_CONTEXT_CLICK, qn_packHalves(where.h, where.v), 0.0f, nullptr, 0)
               ? 1
               : 0;
}
