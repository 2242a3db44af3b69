// SPDX-License-Identifier: ISC
// An editable text field. A click starts editing: the field takes the focus
// and the keys type into it (Backspace deletes; Return or Enter commits, which
// tells the listener inside an edit gesture; Escape cancels).
#pragma once

#include "CParamDisplay.h"

namespace VSTGUI {

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text = nullptr,
              CBitmap* background = nullptr, long style = 0);
    ~CTextEdit() override;

    // Keeps up to 255 characters.
    virtual void setText(const char* text);
    // Copies the text (at most 255 characters and the terminator) into a buffer
    // of at least 256 bytes.
    virtual void getText(char* text) const;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool isTypeOf(const char* name) const override;

    bool isEditing() const { return editing; }

protected:
    void commit();

    char text[256];
    char editText[256];
    bool editing = false;
};

}  // namespace VSTGUI
