// SPDX-License-Identifier: ISC
#include "CQNVersionSplashScreen.h"

#include "QNControlInput.h"
#include "QNUtilities.h"

using namespace VSTGUI;

// The text starts zero-filled, so getText gives an empty string until setText is called.
CQNVersionSplashScreen::CQNVersionSplashScreen(const CRect& size, CControlListener* listener,
                                               long tag, CBitmap* background,
                                               const CRect& displayRect, const CPoint& offset)
    : CSplashScreen(size, listener, tag, background, displayRect, offset), text{}, textOffset(0, 0),
      textColor(kWhiteCColor), textFont(kNormalFont), textFace(kNormalFace) {}

CQNVersionSplashScreen::~CQNVersionSplashScreen() = default;

void CQNVersionSplashScreen::mouse(CDrawContext* context, CPoint&, long buttons) {
    if (!getMouseEnabled()) return;
    // -1 is the default argument and means the caller gave no button state, so it is read from the
    // context.
    if (buttons == -1) buttons = context->getMouseButtons();
    // The listener may claim a click with modifiers; a nonzero answer ends the handling with the
    // value untouched.
    if (listener != nullptr && listener->controlModifierClicked(context, this, buttons) != 0)
        return;
    if ((buttons & kLButton) == 0) return;
    // A nonzero value marks the splash as opened, so this click belongs to closing it.
    if (value != 0.0f) {
        // The view removes itself; here only the value goes back.
        value = 0.0f;
        return;
    }
    value = 1.0f;
    CQNVersionSplashScreenView* view = new CQNVersionSplashScreenView(toDisplay, this);
    CFrame* frame = getFrame();
    // The frame can refuse, for instance while it already shows a modal view. The listener is told
    // only when the splash really appears.
    if (frame != nullptr && frame->setModalView(view)) {
        // The frame now holds the view.
        if (listener != nullptr) listener->valueChanged(context, this);
    } else {
        // The view was created with one reference, and no frame took it over, so it is released
        // here.
        view->forget();
    }
    setDirty(true);
}

bool CQNVersionSplashScreen::isTypeOf(const char* name) const {
    return qn_isTypeName(name, "CQNVersionSplashScreen") || CSplashScreen::isTypeOf(name);
}

void CQNVersionSplashScreen::getText(char* buffer, int32_t maxLength) const {
    // A length of 0 passes this test; a negative one would become a huge unsigned bound in the
    // cast below.
    if (buffer == nullptr || maxLength < 0) return;
    qn_strncpy(buffer, text, static_cast<uint32_t>(maxLength), 0);
}

void CQNVersionSplashScreen::setText(const char* source) {
    // A null source clears the text. The characters are copied, so the caller may free its string
    // afterwards.
    qn_strncpy(text, source != nullptr ? source : "", TEXT_LENGTH, 0);
}

CPoint CQNVersionSplashScreen::getTextOffset() const {
    return textOffset;
}
// Like the other setters here it only stores the value and does not ask for a redraw.
void CQNVersionSplashScreen::setTextOffset(CPoint offset) {
    textOffset = offset;
}
CColor CQNVersionSplashScreen::getTextColor() const {
    return textColor;
}
void CQNVersionSplashScreen::setTextColor(CColor color) {
    textColor = color;
}
int32_t CQNVersionSplashScreen::getTextFont() const {
    return textFont;
}
// The font is kept as a plain integer, the type getTextFont returns.
void CQNVersionSplashScreen::setTextFont(CFont font) {
    textFont = static_cast<int32_t>(font);
}
int32_t CQNVersionSplashScreen::getTextFace() const {
    return textFace;
}
void CQNVersionSplashScreen::setTextFace(int32_t face) {
    textFace = face;
}
