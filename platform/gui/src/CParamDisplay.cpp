// SPDX-License-Identifier: ISC
#include "CParamDisplay.h"

#include <cstdio>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "TextCopy.h"
#include "TypeName.h"

namespace VSTGUI {

// Draws a line of text over an optional background and frame. CParamDisplay makes the text from
// its value at each draw, while CTextLabel stores a fixed text; both hand it to drawText, which
// applies the style flags and colours. The listener is null and the tag 0, so a derived class that
// reports changes must set them itself.
CParamDisplay::CParamDisplay(const CRect& size_, CBitmap* background, long style_)
    : CControl(size_, nullptr, 0, background), style(style_), fontColor(kWhiteCColor),
      backColor(kBlackCColor), frameColor(kBlackCColor) {}

CParamDisplay::~CParamDisplay() = default;

void CParamDisplay::draw(CDrawContext* context) {
    char text[256];
    if (stringConvert) {
        // Emptied first, so a converter that writes nothing gives an empty text and not stray
        // bytes.
        text[0] = 0;
        stringConvert(value, text);
        text[255] = 0;
    } else {
        // Two decimals without a converter: 0.5 becomes 0.50.
        std::snprintf(text, sizeof(text), "%2.2f", static_cast<double>(value));
    }
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
    // kNoDrawStyle drops background and frame together; the text below has its own flag.
    if (!(style & kNoDrawStyle)) {
        // With neither a bitmap nor transparency the field is filled with backColor. With
        // transparency and no bitmap, what lies underneath stays visible.
        if (pBackground) {
            if (bTransparencyEnabled)
                pBackground->drawTransparent(context, size);
            else
                pBackground->draw(context, size);
        } else if (!bTransparencyEnabled) {
            CColor keep = context->getFillColor();
            context->setFillColor(backColor);
            context->fillRect(size);
            context->setFillColor(keep);
        }
        if (!(style & kNoFrame)) {
            CColor keep = context->getFrameColor();
            context->setFrameColor(frameColor);
            context->drawRect(size);
            context->setFrameColor(keep);
        }
    }
    if (!(style & kNoTextStyle) && text) {
        context->setFont(fontID_, 0, txtFace);
        context->setFontColor(fontColor);
        context->drawString(text, size, false, horiTxtAlign);
    }
}

bool CParamDisplay::isTypeOf(const char* name) const {
    return sameTypeName(name, "CParamDisplay") || CControl::isTypeOf(name);
}

CTextLabel::CTextLabel(const CRect& size_, const char* txt, CBitmap* background, long style_)
    : CParamDisplay(size_, background, style_) {
    copyText(text, sizeof(text), txt);
}

CTextLabel::~CTextLabel() = default;

// Stores its own copy, so the caller's string need not outlive the call.
void CTextLabel::setText(const char* txt) {
    copyText(text, sizeof(text), txt);
    setDirty(true);
}

void CTextLabel::draw(CDrawContext* context) {
    drawText(context, text);
    setDirty(false);
}

bool CTextLabel::isTypeOf(const char* name) const {
    return sameTypeName(name, "CTextLabel") || CParamDisplay::isTypeOf(name);
}

}  // namespace VSTGUI
