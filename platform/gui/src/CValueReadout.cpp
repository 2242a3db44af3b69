// SPDX-License-Identifier: ISC
#include "CValueReadout.h"

#include <cairo.h>

#include <cmath>

#include "CDrawContext.h"
#include "CairoPath.h"
#include "TypeName.h"

namespace VSTGUI {

namespace {

// Light grey on a near-black box: readable over any part of a dark window.
const CColor READOUT_INK = MakeCColor(236, 238, 242, 255);
// Alpha 224 of 255 is about 0.88, so a little of the window shows through the box.
const CColor READOUT_BOX = MakeCColor(12, 13, 16, 224);
constexpr double CORNER = 4.0;
constexpr double TEXT_SIZE = 11.0;
constexpr double PADDING = 6.0;

void setColor(cairo_t* cr, const CColor& c) {
    // Cairo takes colour parts from 0 to 1, so each byte is divided by 255.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

CValueReadout::CValueReadout(const CRect& size_)
    : CView(size_), fontColor(READOUT_INK), boxColor(READOUT_BOX) {
    // The readout only shows text and asks for no mouse input.
    setMouseEnabled(false);
}

void CValueReadout::setText(const char* newText) {
    const std::string next = newText ? newText : "";
    // Null was turned into an empty string above; an unchanged text causes no redraw.
    if (next == text) return;
    text = next;
    setDirty(true);
}

void CValueReadout::draw(CDrawContext* context) {
    // Cleared before the early returns. An empty readout would otherwise stay dirty and make the
    // frame draw it at every idle.
    setDirty(false);
    cairo_t* cr = context ? context->getCairo() : nullptr;
    if (cr == nullptr || text.empty() || size.isEmpty()) return;
    // The restore at the end undoes the clip, font, colour and line width set in between.
    cairo_save(cr);
    cairo_rectangle(cr, size.left, size.top, size.width(), size.height());
    cairo_clip(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, TEXT_SIZE);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // The box hugs the text, centred in the view and never wider than it.
    double boxWidth = std::ceil(extents.x_advance + 2 * PADDING);
    // A text 40 wide asks for 52: in a view 80 wide the box starts 14 in, in one 48 wide it is cut
    // to 48.
    if (boxWidth > size.width()) boxWidth = size.width();
    const double boxLeft = size.left + std::floor((size.width() - boxWidth) * 0.5);
    // The half-unit shift puts the one-unit outline on whole pixels at scale 1 and keeps it inside
    // the clip.
    addRoundedRectPath(cr, boxLeft + 0.5, size.top + 0.5, boxWidth - 1.0, size.height() - 1.0,
                       CORNER);
    setColor(cr, boxColor);
    // Keeps the path, because the stroke below draws the outline along it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.18);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    const double x = boxLeft + std::floor((boxWidth - extents.x_advance) * 0.5);
    // Centres the font's height and not that of the letters, so the baseline stays put as the text
    // changes. With height 20, ascent 10 and descent 3 it is floor(13.5) = 13 below the top.
    const double baseline =
        size.top + std::floor((size.height() - (font.ascent + font.descent)) * 0.5 + font.ascent);
    setColor(cr, fontColor);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

bool CValueReadout::isTypeOf(const char* name) const {
    return sameTypeName(name, "CValueReadout") || CView::isTypeOf(name);
}

}  // namespace VSTGUI
