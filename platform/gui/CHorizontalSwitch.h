// SPDX-License-Identifier: ISC
// A switch of iMaxPositions positions side by side: a click or drag picks the
// position under the pointer (value position / (iMaxPositions - 1)); drawn from
// a film strip of subPixmaps pictures of heightOfOneImage pixels.
#pragma once

#include "CControl.h"

namespace VSTGUI {

class CHorizontalSwitch : public CControl {
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                      CCoord heightOfOneImage, long iMaxPositions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));
    ~CHorizontalSwitch() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool isTypeOf(const char* name) const override;

    long getNumSubPixmaps() const { return subPixmaps; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    long getMaxPositions() const { return iMaxPositions; }

protected:
    // The picture for the current value.
    long pictureIndex() const;

    long subPixmaps;
    CCoord heightOfOneImage;
    long iMaxPositions;
    CPoint offset;
};

}  // namespace VSTGUI
