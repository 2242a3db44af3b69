// SPDX-License-Identifier: ISC
// Knobs. CKnob turns by dragging, in the frame's knob mode: circular (the value
// follows the pointer's angle round the centre), relative circular (the angle
// moves the value from where it was) or linear (right and up increase it;
// kShift for fine steps); kControl-click resets it to the default value; the
// wheel and the arrow keys step it.
//
// Angles are in radians, counter-clockwise from the right, with y upwards:
// value min sits at the start angle and value max at start + range (a negative
// range turns clockwise).
#pragma once

#include "CControl.h"

namespace VSTGUI {

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
          CBitmap* handle, const CPoint& offset = CPoint(0, 0));
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;

    virtual void drawHandle(CDrawContext* context);

    virtual void setStartAngle(float val);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float val);
    virtual float getRangeAngle() const { return rangeAngle; }

    // The point on the handle's circle for the current value, relative to the
    // knob's top-left corner.
    virtual void valueToPoint(CPoint& point) const;
    // The value whose angle points at point (relative to the top-left corner).
    // A point in the gap outside the travel gives the nearer end.
    virtual float valueFromPoint(CPoint& point) const;

    // Pixels from the knob's edge to the handle's circle.
    virtual void setInsetValue(long val) { inset = val; }
    virtual long getInsetValue() const { return inset; }
    virtual void setColorHandle(const CColor color) { colorHandle = color; }
    CColor getColorHandle() const { return colorHandle; }
    virtual void setColorShadowHandle(const CColor color) { colorShadowHandle = color; }
    CColor getColorShadowHandle() const { return colorShadowHandle; }
    virtual void setHandleBitmap(CBitmap* bitmap);
    CBitmap* getHandleBitmap() const { return pHandle; }
    // Linear dragging covers the range in 200 pixels (800 with kShift) times this factor.
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    float getZoomFactor() const { return zoomFactor; }

protected:
    CPoint offset;
    CColor colorHandle;
    CColor colorShadowHandle;
    CBitmap* pHandle = nullptr;
    long inset = 3;
    float startAngle = 0.f;
    float rangeAngle = 0.f;
    float zoomFactor = 1.f;
};

// A knob drawn from a film strip: subPixmaps pictures of heightOfOneImage
// pixels stacked vertically; the value picks the nearest one.
class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
    ~CAnimKnob() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;

    // With the inverse flag the strip runs the other way (value min shows the last picture).
    void setInverseBitmap(bool val) { bInverseBitmap = val; }
    bool getInverseBitmap() const { return bInverseBitmap; }
    long getNumSubPixmaps() const { return subPixmaps; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

protected:
    long subPixmaps;
    CCoord heightOfOneImage;
    bool bInverseBitmap = false;
    CPoint lastDrawnPoint;
};

}  // namespace VSTGUI
