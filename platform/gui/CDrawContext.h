// SPDX-License-Identifier: ISC
// A drawing context on a frame: lines, rectangles, ellipses, text and the
// pointer queries the controls' mouse loops use. Drawing goes to the surface
// of the frame's backend (an offscreen image or the X11 window); a context
// made for a frame without a surface draws nowhere but still answers the
// pointer queries.
#pragma once

#include "CColor.h"
#include "CConstants.h"
#include "CGeometry.h"
#include "CReferenceCounter.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame;

class CDrawContext : public CReferenceCounter {
public:
    // systemContext and window are accepted for the kit's usual signature and
    // not needed: the frame knows where it draws.
    CDrawContext(CFrame* frame, void* systemContext, void* window = nullptr);
    // A context that draws into the given cairo surface (offscreen rendering).
    CDrawContext(CFrame* frame, cairo_surface_t* target);
    ~CDrawContext() override;

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    // Outlines use the frame colour and line width, fills the fill colour.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillEllipse(const CRect& rect);

    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return lineWidth; }
    void setFrameColor(const CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }

    // size 0 means the font's standard size; style is a CTxtFace bit set.
    void setFont(CFont fontID, long size = 0, long style = 0);
    CFont getFont() const { return font; }
    long getFontSize() const { return fontSize; }
    long getFontStyle() const { return fontStyle; }
    long getStringWidth(const char* text);
    // Draws the text in the font colour inside rect (clipped to it), centred
    // vertically and aligned as told; opaque fills rect with the fill colour first.
    void drawString(const char* text, const CRect& rect, short opaque = false,
                    CHoriTxtAlign hAlign = kCenterText);

    // Limits all drawing to rect (in frame coordinates) until reset.
    void setClipRect(const CRect& rect);
    void resetClipRect();
    CRect getClipRect() const { return clipRect; }

    // Pointer state from the frame's input source (0 and the last position when
    // there is none). getMouseButtons reads the current state; getMouseLocation
    // moves on to the next one (see PointerInput.h).
    long getMouseButtons();
    void getMouseLocation(CPoint& point);

    CFrame* getFrame() const { return frame; }
    // Surface pixels per frame unit (the frame's scale; 1 without a frame).
    double getScale() const { return scale; }
    // The cairo context, or null when the context draws nowhere. Kit use.
    cairo_t* getCairo() const { return cr; }

private:
    void init(cairo_surface_t* target);
    void setSourceColor(const CColor& color);
    void pathEllipse(const CRect& rect);

    CFrame* frame;
    cairo_t* cr = nullptr;
    double scale = 1.0;
    CPoint penLocation;
    CRect clipRect;
    CCoord lineWidth = 1;
    CColor frameColor;
    CColor fillColor;
    CColor fontColor;
    CFont font = kSystemFont;
    long fontSize = 12;
    long fontStyle = 0;
};

}  // namespace VSTGUI
