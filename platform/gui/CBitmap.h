// SPDX-License-Identifier: ISC
// Bitmaps. CBitmap(id) loads the embedded image "bmp%05d" (the extensions png,
// bmp, jpg and pict are tried in that order; the kit decodes png). A missing or
// unreadable image gives a valid empty bitmap: size 0 x 0, draws nothing.
//
// High-density images: CBitmap::forScale(id, scale) with a scale above 1 first looks for
// "bmp%05d@2x.png", an image of twice the pixels per side. Sizes are always
// given in layout units (a 2x image of 912 pixels is 456 units wide), and the
// image is drawn at the frame's scale from its own pixels.
#pragma once

#include "CColor.h"
#include "CGeometry.h"
#include "CReferenceCounter.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    explicit CBitmap(long resourceID);
    // A new bitmap (one reference, the caller's) for frames of the given
    // scale: the 2x image when one is embedded and scale is above 1, else the
    // plain one.
    static CBitmap* forScale(long resourceID, double scale);
    // A blank, fully transparent bitmap of the given size.
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;

    // Draws the part of the bitmap starting at offset into rect, composing the
    // image's own alpha over what is there.
    virtual void draw(CDrawContext* context, const CRect& rect,
                      const CPoint& offset = CPoint(0, 0));
    // As draw, but pixels of the transparent colour (magenta by default) are left out.
    virtual void drawTransparent(CDrawContext* context, const CRect& rect,
                                 const CPoint& offset = CPoint(0, 0));
    // As draw, with the whole image faded to alpha (0 invisible, 255 as draw).
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect,
                                const CPoint& offset = CPoint(0, 0), unsigned char alpha = 128);

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return surface != nullptr; }
    // Image pixels per layout unit: 2 for a 2x image, else 1.
    double getPixelScale() const { return pixelScale; }
    long getResourceID() const { return resourceID; }

    void setTransparentColor(const CColor color);
    CColor getTransparentColor() const { return transparentColor; }

    // The decoded pixels (a cairo ARGB32 image), or null when empty. Kit use.
    cairo_surface_t* getSurface() const { return surface; }

private:
    void paint(CDrawContext* context, const CRect& rect, const CPoint& offset,
               cairo_surface_t* source, double alpha);
    cairo_surface_t* keyedSurface();
    void loadSharper();

    long resourceID = -1;
    cairo_surface_t* surface = nullptr;
    cairo_surface_t* keyed =
        nullptr;  // surface with the transparent colour cut out, made on demand
    CColor transparentColor;
    double pixelScale = 1.0;
};

}  // namespace VSTGUI
