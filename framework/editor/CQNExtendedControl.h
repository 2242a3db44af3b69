// SPDX-License-Identifier: ISC
// CQNExtendedControl: the mix-in that gives the framework's controls a
// coloured highlight outline and a switch for mouse-wheel input. It is a
// second base of a kit control; the editor finds it from a CControl* by a
// cross cast (dynamic_cast).
#pragma once

#include <cstdint>

#include "vstgui.h"

constexpr int32_t HIGHLIGHT_RECTANGLE = 0;
constexpr int32_t HIGHLIGHT_ELLIPSE = 1;

class CQNExtendedControl {
public:
    CQNExtendedControl() = default;
    virtual ~CQNExtendedControl();

    // rect is relative to the control's top-left corner; shape is
    // HIGHLIGHT_RECTANGLE or HIGHLIGHT_ELLIPSE (any other shape draws nothing).
    virtual void setHighlighting(bool enabled, VSTGUI::CRect rect, int32_t shape);
    virtual void setHighlightColor(bool on, VSTGUI::CColor color);
    virtual void setWheelEnabled(bool enabled);
    // Strokes the outline over controlRect, the control's view rectangle, when
    // it is both enabled and on; the context's frame colour is left as found.
    virtual void draw(VSTGUI::CDrawContext* context, VSTGUI::CRect controlRect);

    bool isHighlightEnabled() const { return highlightEnabled; }
    bool isHighlightOn() const { return highlightOn; }
    VSTGUI::CRect getHighlightRect() const { return highlightRect; }
    int32_t getHighlightShape() const { return highlightShape; }
    VSTGUI::CColor getHighlightColor() const { return highlightColor; }
    bool isWheelEnabled() const { return wheelEnabled; }

protected:
    bool highlightEnabled = false;
    bool highlightOn = false;
    VSTGUI::CRect highlightRect;
    int32_t highlightShape = HIGHLIGHT_RECTANGLE;
    VSTGUI::CColor highlightColor = VSTGUI::kBlackCColor;
    bool wheelEnabled = true;
};
