// SPDX-License-Identifier: ISC
// A two-state button: a click toggles the value between 0 and 1. The
// background holds two pictures stacked vertically, off above on.
#pragma once

#include "CControl.h"

namespace VSTGUI {

class COnOffButton : public CControl {
public:
    // style: kPreListenerUpdate tells the listener before redrawing,
    // kPostListenerUpdate after.
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 long style = kPreListenerUpdate);
    ~COnOffButton() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool isTypeOf(const char* name) const override;

    long getStyle() const { return style; }

protected:
    long style;
};

}  // namespace VSTGUI
