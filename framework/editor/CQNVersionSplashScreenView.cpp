// SPDX-License-Identifier: ISC
#include "CQNVersionSplashScreen.h"

using namespace VSTGUI;

namespace {

constexpr CCoord TEXT_WIDTH = 200;
constexpr CCoord TEXT_HEIGHT = 16;
// The text is fetched through a buffer of this many characters and a zero.
constexpr int32_t TEXT_FETCH = 511;

}  // namespace

CQNVersionSplashScreenView::CQNVersionSplashScreenView(const CRect& size,
                                                       CQNVersionSplashScreen* owner)
    : CView(size), screen(owner) {
    setTransparency(owner->getTransparency());
    setBackground(owner->getBackground());
}

CQNVersionSplashScreenView::~CQNVersionSplashScreenView() = default;

CRect CQNVersionSplashScreenView::getTextRect() const {
    const CPoint offset = screen->getTextOffset();
    const CCoord left = size.left + offset.h;
    const CCoord top = size.top + offset.v;
    return CRect(left, top, left + TEXT_WIDTH, top + TEXT_HEIGHT);
}

void CQNVersionSplashScreenView::draw(CDrawContext* context) {
    if (pBackground != nullptr) {
        const CPoint& source = screen->getOffset();
        const unsigned char alpha = screen->getBitmapTransparency();
        if (!bTransparencyEnabled) {
            pBackground->draw(context, size, source);
        } else if (alpha != 0) {
            pBackground->drawAlphaBlend(context, size, source, alpha);
        } else {
            pBackground->drawTransparent(context, size, source);
        }
    }
    char buffer[TEXT_FETCH + 1] = {};
    screen->getText(buffer, TEXT_FETCH);
    context->setFont(screen->getTextFont(), 0, screen->getTextFace());
    context->setFontColor(screen->getTextColor());
    context->drawString(buffer, getTextRect(), false, kLeftText);
    setDirty(false);
}

// A left click (or one whose buttons are unknown) hides the picture: the
// control goes back to 0, the frame drops the view and the view deletes itself.
void CQNVersionSplashScreenView::mouse(CDrawContext* context, CPoint&, long buttons) {
    if (buttons != -1 && (buttons & kLButton) == 0) return;
    screen->unSplash(context);
    CFrame* frame = getFrame();
    if (frame != nullptr) {
        frame->setDirty(true);
        frame->setModalView(nullptr);
    }
    forget();
}
