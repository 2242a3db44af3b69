// Bitmaps. CBitmap(id) loads the embedded image "bmp%05d" (the extensions png,
// bmp, jpg and pict are tried in that order; the kit decodes png). A missing or
// unreadable image gives a valid empty bitmap: size 0 x 0, draws nothing.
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
  // A blank, fully transparent bitmap of the given size.
  CBitmap(CCoord width, CCoord height);
  ~CBitmap() override;

  // Draws the part of the bitmap starting at offset into rect, composing the
  // image's own alpha over what is there.
  virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
  // As draw, but pixels of the transparent colour (magenta by default) are left out.
  virtual void drawTransparent(CDrawContext* context, const CRect& rect,
                               const CPoint& offset = CPoint(0, 0));
  // As draw, with the whole image faded to alpha (0 invisible, 255 as draw).
  virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect,
                              const CPoint& offset = CPoint(0, 0), unsigned char alpha = 128);

  CCoord getWidth() const;
  CCoord getHeight() const;
  bool isLoaded() const { return surface != nullptr; }
  long getResourceID() const { return resourceID; }

  void setTransparentColor(const CColor color);
  CColor getTransparentColor() const { return transparentColor; }

  // The decoded pixels (a cairo ARGB32 image), or null when empty. Kit use.
  cairo_surface_t* getSurface() const { return surface; }

 private:
  void paint(CDrawContext* context, const CRect& rect, const CPoint& offset,
             cairo_surface_t* source, double alpha);
  cairo_surface_t* keyedSurface();

  long resourceID = -1;
  cairo_surface_t* surface = nullptr;
  cairo_surface_t* keyed = nullptr;  // surface with the transparent colour cut out, made on demand
  CColor transparentColor;
};

}  // namespace VSTGUI
