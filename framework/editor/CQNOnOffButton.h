// SPDX-License-Identifier: ISC
// CQNOnOffButton: a two-state film-strip button (off picture above, on
// below) that toggles on the press, inside one edit gesture, and draws the
// highlight outline over its picture.
#pragma once

#include "CQNExtendedControl.h"
#include "vstgui.h"

class CQNOnOffButton : public VSTGUI::COnOffButton, public CQNExtendedControl {
public:
    CQNOnOffButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, long tag,
                   VSTGUI::CBitmap* background);
    ~CQNOnOffButton() override;

    using CQNExtendedControl::draw;
    void draw(VSTGUI::CDrawContext* context) override;
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons = -1) override;
    bool isTypeOf(const char* name) const override;
};
