// SPDX-License-Identifier: ISC
// CQNHorizontalAnimSlider: a horizontal film-strip slider. Its value follows
// the pointer's x position over a travel that is a fraction of the background
// bitmap's width (the rest is split as margins on both sides); Shift moves it
// at a quarter of the rate, Control-click resets it to the default, the
// wheel steps it, and the highlight outline is drawn over the picture.
#pragma once

#include "CQNExtendedControl.h"
#include "vstgui.h"

class CQNHorizontalAnimSlider : public VSTGUI::CHorizontalSwitch, public CQNExtendedControl {
public:
    CQNHorizontalAnimSlider(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, long tag,
                            long subPixmaps, VSTGUI::CCoord heightOfOneImage, long maxPositions,
                            VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset,
                            float travelFraction);
    ~CQNHorizontalAnimSlider() override;

    using CQNExtendedControl::draw;
    void draw(VSTGUI::CDrawContext* context) override;
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons = -1) override;
    bool onWheel(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& where,
                 float distance) override;
    bool isTypeOf(const char* name) const override;

    float getTravelFraction() const { return travelFraction; }

protected:
    float travelFraction;
};
