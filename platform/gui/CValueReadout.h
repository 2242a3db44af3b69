// SPDX-License-Identifier: ISC
// A one-line read-out: a text in a rounded dark box, drawn over whatever lies
// beneath (an overlay of the frame, see CFrame::addOverlayView). An empty
// text shows nothing at all, so what lies beneath looks as without it.
#pragma once

#include <string>

#include "CView.h"

namespace VSTGUI {

class CValueReadout : public CView {
public:
    explicit CValueReadout(const CRect& size);

    // Shows text (null or empty: hides the read-out); redraws only on a change.
    void setText(const char* text);
    const std::string& getText() const { return text; }
    bool isShowing() const { return !text.empty(); }

    void setFontColor(const CColor& color) { fontColor = color; }
    void setBoxColor(const CColor& color) { boxColor = color; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

private:
    std::string text;
    CColor fontColor;
    CColor boxColor;
};

}  // namespace VSTGUI
