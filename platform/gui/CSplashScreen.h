// SPDX-License-Identifier: ISC
// A click area that shows a picture over the frame: a click sets the value to 1
// and makes the control the frame's modal view, drawn over toDisplay from the
// bitmap's offset; the next click on the picture calls unSplash.
#pragma once

#include "CControl.h"

namespace VSTGUI {

class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool hitTest(const CPoint& where, long buttons = -1) const override;
    bool isTypeOf(const char* name) const override;

    // Hides the picture: value 0, the click area back, the modal view cleared when
    // it is this control, the listener told.
    virtual void unSplash(CDrawContext* context = nullptr);

    // Alpha the picture is blended with when the transparency flag is set (0: none).
    virtual void setBitmapTransparency(unsigned char val) { bitmapTransparency = val; }
    unsigned char getBitmapTransparency() const { return bitmapTransparency; }
    const CRect& getDisplayRect() const { return toDisplay; }
    const CPoint& getOffset() const { return offset; }

protected:
    CRect toDisplay;
    CRect keepSize;
    CPoint offset;
    unsigned char bitmapTransparency = 0;
};

}  // namespace VSTGUI
