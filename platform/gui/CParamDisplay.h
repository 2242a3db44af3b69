// SPDX-License-Identifier: ISC
// Text displays. CParamDisplay shows its value as text (through a conversion
// function, else "%2.2f") in its font and colours; CTextLabel shows a fixed text.
#pragma once

#include "CControl.h"

namespace VSTGUI {

// Display styles (bit set).
enum CParamDisplayStyle { kNoTextStyle = 1, kNoDrawStyle = 2, kNoFrame = 4 };

class CParamDisplay : public CControl {
public:
    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, long style = 0);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

    virtual void setFont(CFont fontID) {
        fontID_ = fontID;
        setDirty();
    }
    CFont getFont() const { return fontID_; }
    virtual void setFontColor(CColor color) {
        fontColor = color;
        setDirty();
    }
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color) {
        backColor = color;
        setDirty();
    }
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color) {
        frameColor = color;
        setDirty();
    }
    CColor getFrameColor() const { return frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign align) {
        horiTxtAlign = align;
        setDirty();
    }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTxtFace(long face) {
        txtFace = face;
        setDirty();
    }
    long getTxtFace() const { return txtFace; }
    virtual void setStyle(long val) {
        style = val;
        setDirty();
    }
    long getStyle() const { return style; }
    // Turns a value into display text; the buffer holds 256 bytes.
    virtual void setStringConvert(void (*convert)(float value, char* string)) {
        stringConvert = convert;
    }

protected:
    // Draws the background, the frame and text as the style says.
    void drawText(CDrawContext* context, const char* text);

    void (*stringConvert)(float value, char* string) = nullptr;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    long style;
    CFont fontID_ = kNormalFontSmall;
    long txtFace = kNormalFace;
    CColor fontColor;
    CColor backColor;
    CColor frameColor;
};

class CTextLabel : public CParamDisplay {
public:
    explicit CTextLabel(const CRect& size, const char* text = nullptr,
                        CBitmap* background = nullptr, long style = 0);
    ~CTextLabel() override;

    // Keeps up to 255 characters.
    virtual void setText(const char* text);
    virtual const char* getText() const { return text; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

protected:
    char text[256];
};

}  // namespace VSTGUI
