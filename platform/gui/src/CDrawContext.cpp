// SPDX-License-Identifier: ISC
#include "CDrawContext.h"

#include <cairo.h>

#include <cmath>

#include "CFrame.h"
#include "CairoResidency.h"
#include "FrameBackend.h"
#include "PointerInput.h"

namespace VSTGUI {

namespace {

// Standard sizes of the font ids, in pixels.
double fontPixelSize(CFont font) {
    // setFont() falls back on these when it gets no positive size; an id not listed counts as 12,
    // like kNormalFont.
    switch (font) {
    case kNormalFontVeryBig:
        return 18;
    case kNormalFontBig:
        return 14;
    case kNormalFont:
        return 12;
    case kNormalFontSmall:
        return 11;
    case kNormalFontSmaller:
        return 10;
    case kNormalFontVerySmall:
        return 9;
    default:
        return 12;
    }
}

}  // namespace

CDrawContext::CDrawContext(CFrame* frame_, void* systemContext, void* window) : frame(frame_) {
    (void)systemContext;
    (void)window;
    // Drawing goes to the frame backend's surface, and the two system handles are ignored. Without
    // a frame or backend the target is null, cr is not created and the drawing methods return
    // early.
    FrameBackend* backend = frame ? frame->getBackend() : nullptr;
    init(backend ? backend->surface() : nullptr);
}

CDrawContext::CDrawContext(CFrame* frame_, cairo_surface_t* target) : frame(frame_) {
    init(target);
}

CDrawContext::~CDrawContext() {
    if (cr) {
        // Pending drawing must reach the surface before its pixels are read or shown by other
        // code.
        cairo_surface_flush(cairo_get_target(cr));
        cairo_destroy(cr);
    }
}

void CDrawContext::init(cairo_surface_t* target) {
    keepCairoResident();
    frameColor = kBlackCColor;
    fillColor = kWhiteCColor;
    fontColor = kWhiteCColor;
    // Set before the early return and before resetClipRect(), which divides by it.
    scale = frame ? frame->getScale() : 1.0;
    if (target == nullptr || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    cr = cairo_create(target);
    // cairo_create() reports failure through the status, not by null. Resetting cr to null gives
    // the other methods one simple test for "cannot draw".
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cr = nullptr;
        return;
    }
    // Frame units to the surface's pixels.
    if (scale != 1.0) cairo_scale(cr, scale, scale);
    cairo_set_line_width(cr, 1.0);
    resetClipRect();
}

void CDrawContext::setSourceColor(const CColor& c) {
    // cr is not tested here; the callers have done so.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CDrawContext::moveTo(const CPoint& point) {
    penLocation = point;
}

void CDrawContext::lineTo(const CPoint& point) {
    if (cr) {
        // Pixel centres, so a one-pixel line covers whole pixels.
        cairo_move_to(cr, penLocation.h + 0.5, penLocation.v + 0.5);
        cairo_line_to(cr, point.h + 0.5, point.v + 0.5);
        setSourceColor(frameColor);
        cairo_stroke(cr);
    }
    // The pen moves even when nothing could be drawn, so a chain of lineTo() calls keeps its
    // position.
    penLocation = point;
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    if (cr == nullptr || rect.isEmpty()) return;
    // The fill comes first so that the outline lies on top of it. A style that is neither purely
    // stroked nor purely filled gets both.
    if (style != kDrawStroked) fillRect(rect);
    if (style == kDrawFilled) return;
    // The outline runs along the inside of the rectangle.
    double half = lineWidth * 0.5;
    // A stroke spreads half its width to each side of the path. In a box from 0 to 10 with line
    // width 2 the path runs from 1 to 9, and the ink covers 0 to 2 and 8 to 10.
    cairo_rectangle(cr, rect.left + half, rect.top + half, rect.width() - lineWidth,
                    rect.height() - lineWidth);
    setSourceColor(frameColor);
    cairo_stroke(cr);
}

void CDrawContext::fillRect(const CRect& rect) {
    if (cr == nullptr || rect.isEmpty()) return;
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    setSourceColor(fillColor);
    cairo_fill(cr);
}

void CDrawContext::pathEllipse(const CRect& r) {
    double w = r.width();
    double h = r.height();
    cairo_save(cr);
    cairo_translate(cr, r.left + w * 0.5, r.top + h * 0.5);
    cairo_scale(cr, w * 0.5, h * 0.5);
    // cairo_arc() would otherwise join a leftover current point to the circle with a line.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring brings back the matrix but keeps the path, which is not part of cairo's saved
    // state.
    cairo_restore(cr);
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    if (cr == nullptr || rect.isEmpty()) return;
    if (style != kDrawStroked) fillEllipse(rect);
    if (style == kDrawFilled) return;
    CRect inner = rect;
    double half = lineWidth * 0.5;
    // Stroke inside the rectangle, like drawRect.
    double w = inner.width() - lineWidth;
    double h = inner.height() - lineWidth;
    // An outline as thick as the box leaves no inner ellipse. Scaling by zero would also put cr
    // into a lasting error state.
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, rect.left + half + w * 0.5, rect.top + half + h * 0.5);
    cairo_scale(cr, w * 0.5, h * 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The matrix goes back before the stroke, or the pen would be stretched with the ellipse and
    // the outline would be uneven.
    cairo_restore(cr);
    setSourceColor(frameColor);
    cairo_stroke(cr);
}

void CDrawContext::fillEllipse(const CRect& rect) {
    if (cr == nullptr || rect.isEmpty()) return;
    pathEllipse(rect);
    setSourceColor(fillColor);
    cairo_fill(cr);
}

void CDrawContext::setLineWidth(CCoord width) {
    // The width is kept in lineWidth even without cr; drawRect() and drawEllipse() compute their
    // insets from it.
    lineWidth = width < 1 ? 1 : width;
    if (cr) cairo_set_line_width(cr, static_cast<double>(lineWidth));
}

void CDrawContext::setFont(CFont fontID, long size, long style) {
    font = fontID;
    fontSize = size > 0 ? size : static_cast<long>(fontPixelSize(fontID));
    fontStyle = style;
}

namespace {

void selectFont(cairo_t* cr, long size, long style) {
    // setFont() just stores its settings. Selecting them here, right before both measuring and
    // drawing, keeps getStringWidth() in step with what drawString() puts out.
    cairo_select_font_face(
        cr, "sans-serif", (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, static_cast<double>(size));
}

}  // namespace

long CDrawContext::getStringWidth(const char* text) {
    if (cr == nullptr || text == nullptr) return 0;
    selectFont(cr, fontSize, fontStyle);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // The advance, unlike the ink width, also counts leading and trailing spaces.
    return static_cast<long>(std::lround(extents.x_advance));
}

void CDrawContext::drawString(const char* text, const CRect& rect, short opaque,
                              CHoriTxtAlign hAlign) {
    if (cr == nullptr || rect.isEmpty()) return;
    // The box is filled before the text is tested, so an opaque empty string still clears its
    // background.
    if (opaque) fillRect(rect);
    if (text == nullptr || text[0] == 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    selectFont(cr, fontSize, fontStyle);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    double x = rect.left;
    if (hAlign == kCenterText)
        x = rect.left + (rect.width() - extents.x_advance) * 0.5;
    else if (hAlign == kRightText)
        x = rect.right - extents.x_advance;
    double textHeight = fontExtents.ascent + fontExtents.descent;
    // Centres the font's full height, not the ink of this text, so the baseline stays put when the
    // text changes. With top 0, height 20, ascent 11 and descent 3 it is 3 + 11 = 14.
    double baseline = rect.top + (rect.height() - textHeight) * 0.5 + fontExtents.ascent;
    x = std::floor(x);
    baseline = std::floor(baseline);
    setSourceColor(fontColor);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text);
    if (fontStyle & kUnderlineFace) {
        // Set inside the saved state, so the caller's line width returns with the restore below.
        cairo_set_line_width(cr, 1.0);
        // Centred 1.5 below the baseline, the one-unit line covers the unit from 1 to 2 below it.
        cairo_move_to(cr, x, baseline + 1.5);
        cairo_line_to(cr, x + extents.x_advance, baseline + 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void CDrawContext::setClipRect(const CRect& rect) {
    clipRect = rect;
    if (cr == nullptr) return;
    // cairo can only narrow an existing clip, so the old one is removed first; otherwise a larger
    // rectangle would have no effect.
    cairo_reset_clip(cr);
    // A negative width or height becomes 0, which clips everything away instead of opening a
    // mirrored area.
    cairo_rectangle(cr, rect.left, rect.top, rect.width() > 0 ? rect.width() : 0,
                    rect.height() > 0 ? rect.height() : 0);
    cairo_clip(cr);
}

void CDrawContext::resetClipRect() {
    if (cr == nullptr) {
        clipRect = CRect();
        return;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    // The surface is measured in pixels, the clip in units: 300 pixels at scale 1.5 give 200.
    clipRect = CRect(0, 0, static_cast<CCoord>(cairo_image_surface_get_width(target) / scale),
                     static_cast<CCoord>(cairo_image_surface_get_height(target) / scale));
    cairo_reset_clip(cr);
}

long CDrawContext::getMouseButtons() {
    // Without a frame no button counts as down, so a loop waiting for the release ends.
    return frame ? frame->queryPointer(false).buttons : 0;
}

void CDrawContext::getMouseLocation(CPoint& point) {
    // Without a frame the caller's point stays unchanged.
    if (frame) point = frame->queryPointer(true).where;
}

}  // namespace VSTGUI
