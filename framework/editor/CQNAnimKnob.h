// SPDX-License-Identifier: ISC
// CQNAnimKnob: the framework's film-strip knob. The value picks the nearest
// picture; dragging turns it linearly (right and up; Shift for a quarter of
// the rate) or circularly round its travel (the host's knob mode, swapped
// with Alt), Control-click resets it to the default, the wheel steps it, and
// the highlight outline is drawn over the picture.
#pragma once

#include "CQNExtendedControl.h"
#include "vstgui.h"

class CQNAnimKnob : public VSTGUI::CAnimKnob, public CQNExtendedControl {
public:
    // The default travel: 300 degrees, leaving a 60 degree gap at the bottom.
    static constexpr float DEFAULT_ROTATION = 5.2359877f;

    CQNAnimKnob(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, long tag,
                long subPixmaps, VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    ~CQNAnimKnob() override;

    using CQNExtendedControl::draw;
    void draw(VSTGUI::CDrawContext* context) override;
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons = -1) override;
    bool onWheel(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& where,
                 float distance) override;
    bool isTypeOf(const char* name) const override;

    // The travel in radians: value 0 at the lower left end, 1 at the lower right.
    virtual void setRotationAngle(float angle);

private:
    void trackLinear(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons);
    void trackCircular(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where);
    void reportIfChanged(VSTGUI::CDrawContext* context);
};
