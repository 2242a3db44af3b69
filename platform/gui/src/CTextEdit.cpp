// SPDX-License-Identifier: ISC
#include "CTextEdit.h"

#include <cstring>

#include "CDrawContext.h"
#include "CFrame.h"
#include "TextCopy.h"
#include "TypeName.h"

namespace VSTGUI {

// A text field that edits a separate buffer and copies it into its text on commit. A click fills
// editText and starts the edit, keys change that buffer, and Return, Enter or a loss of focus
// commits it, while Escape drops it. The editing flag decides which buffer is drawn and whether
// keys are taken.
CTextEdit::CTextEdit(const CRect& size_, CControlListener* listener_, long tag_, const char* txt,
                     CBitmap* background, long style_)
    : CParamDisplay(size_, background, style_) {
    listener = listener_;
    tag = tag_;
    copyText(text, sizeof(text), txt);
    editText[0] = 0;
}

CTextEdit::~CTextEdit() = default;

void CTextEdit::setText(const char* txt) {
    copyText(text, sizeof(text), txt);
    setDirty(true);
}

void CTextEdit::getText(char* out) const {
    // The caller's buffer must be at least as large as text, because that size is the limit passed
    // on.
    if (out) copyText(out, sizeof(text), text);
}

void CTextEdit::draw(CDrawContext* context) {
    drawText(context, editing ? editText : text);
    if (editing) {
        // An outline in the font colour shows that the field takes the keys.
        CColor keep = context->getFrameColor();
        context->setFrameColor(fontColor);
        context->drawRect(size);
        context->setFrameColor(keep);
    }
    setDirty(false);
}

void CTextEdit::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)where;
    if (!bMouseEnabled) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && listener->controlModifierClicked(context, this, buttons)) return;
    // A click during an edit is ignored, as copying text again would lose what was typed.
    if (!(buttons & kLButton) || editing) return;
    copyText(editText, sizeof(editText), text);
    editing = true;
    // The gesture makes this field the focus view; it ends on commit or cancel.
    beginEdit();
    setDirty(true);
}

long CTextEdit::onKeyDown(VstKeyCode& keyCode) {
    if (!editing) return -1;
    std::size_t length = std::strlen(editText);
    switch (keyCode.virt) {
    case kVirtualKeyReturn:
    case kVirtualKeyEnter:
        commit();
        return 1;
    case kVirtualKeyEscape:
        // Cleared before endEdit. If that call takes the focus away, looseFocus reaches commit,
        // which then returns at once and keeps the dropped text out.
        editing = false;
        setDirty(true);
        endEdit();
        return 1;
    case kVirtualKeyBack:
        if (length > 0) editText[length - 1] = 0;
        setDirty(true);
        return 1;
    default:
        break;
    }
    // Leaves out control codes below 32 and the delete code 127.
    if (keyCode.character >= 32 && keyCode.character < 256 && keyCode.character != 127) {
        // Keeps one byte for the terminator. In a full buffer the character is dropped, but the
        // key still counts as used.
        if (length + 1 < sizeof(editText)) {
            editText[length] = static_cast<char>(keyCode.character);
            editText[length + 1] = 0;
        }
        setDirty(true);
        return 1;
    }
    return -1;
}

void CTextEdit::commit() {
    if (!editing) return;
    // Cleared before the listener and endEdit run, so a nested commit from looseFocus does nothing
    // and the change is reported once.
    editing = false;
    copyText(text, sizeof(text), editText);
    setDirty(true);
    if (listener) listener->valueChanged(nullptr, this);
    endEdit();
}

void CTextEdit::takeFocus() {}

void CTextEdit::looseFocus() {
    // Leaving the field keeps what was typed.
    commit();
}

bool CTextEdit::isTypeOf(const char* name) const {
    return sameTypeName(name, "CTextEdit") || CParamDisplay::isTypeOf(name);
}

}  // namespace VSTGUI
