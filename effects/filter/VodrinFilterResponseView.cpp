// SPDX-License-Identifier: ISC
#include "VodrinFilterResponseView.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "CairoPath.h"

using namespace VSTGUI;

namespace {

// Inner margin between the panel's edge and the plot.
constexpr CCoord MARGIN = 4;
constexpr double CORNER = 6.0;

// The labelled grid: decades along the bottom, the 0 dB line and the
// +-6 dB lines at the left, in small grey text that stays out of the curve's way.
constexpr double LABEL_SIZE = 7.0;
constexpr double LABEL_GAP = 2.0;
constexpr double LABEL_ALPHA = 0.38;
// Places both the side lines and their labels, but the label texts are fixed strings and have to
// be changed along with it.
constexpr double SIDE_LINE_DB = 6.0;

struct AxisLabel {
    double value;
    const char* text;
};
constexpr AxisLabel FREQUENCY_LABELS[] = {{100.0, "100"}, {1000.0, "1k"}, {10000.0, "10k"}};
constexpr AxisLabel DB_LABELS[] = {{SIDE_LINE_DB, "+6"}, {0.0, "0"}, {-SIDE_LINE_DB, "-6"}};

void horizontalLine(cairo_t* cr, const CRect& plot, double y, double alpha) {
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, alpha);
    cairo_move_to(cr, plot.left, y);
    cairo_line_to(cr, plot.right, y);
    cairo_stroke(cr);
}

}  // namespace

// The settings are read here so that the first refresh compares against real values. Without an
// effect they keep their default and refresh does nothing.
VodrinFilterResponseView::VodrinFilterResponseView(const CRect& size_, QNEffect* effect_)
    : CView(size_), effect(effect_) {
    setMouseEnabled(false);
    if (effect != nullptr) settings = readFilterResponseSettings(*effect);
}

// Compares a fresh snapshot with the one last taken, so calling it on every idle costs a redraw
// only after a change. draw works from the stored snapshot and doesn't read the effect.
void VodrinFilterResponseView::refresh() {
    if (effect == nullptr) return;
    const FilterResponseSettings now = readFilterResponseSettings(*effect);
    if (now == settings) return;
    settings = now;
    setDirty(true);
}

// In the same coordinates as size: the editor's panel (140, 42, 316, 112) gives a plot of (144,
// 46, 312, 108), 168 units wide and 62 high.
CRect VodrinFilterResponseView::getPlotArea() const {
    return CRect(size.left + MARGIN, size.top + MARGIN, size.right - MARGIN, size.bottom - MARGIN);
}

// Logarithmic, so every octave takes the same width. The frequency must be above zero; one outside
// the range isn't clamped and lands beyond the plot.
double VodrinFilterResponseView::xForFrequency(double frequency) const {
    const CRect plot = getPlotArea();
    const double share =
        std::log(frequency / LOWEST_FREQUENCY) / std::log(HIGHEST_FREQUENCY / LOWEST_FREQUENCY);
    return plot.left + share * plot.width();
}

// Values beyond the range stick to the top or bottom edge, minus infinity included. 0 dB falls in
// the middle: y = 77 for a plot from 46 to 108.
double VodrinFilterResponseView::yForDb(double db) const {
    const CRect plot = getPlotArea();
    double clamped = db > DB_RANGE ? DB_RANGE : (db < -DB_RANGE ? -DB_RANGE : db);
    return plot.top + (DB_RANGE - clamped) / (2.0 * DB_RANGE) * plot.height();
}

void VodrinFilterResponseView::draw(CDrawContext* context) {
    setDirty(false);
    cairo_t* cr = context != nullptr ? context->getCairo() : nullptr;
    if (cr == nullptr || size.isEmpty()) return;
    cairo_save(cr);

    // The panel.
    addRoundedRectPath(cr, size.left + 0.5, size.top + 0.5, size.width() - 1.0, size.height() - 1.0,
                       CORNER);
    cairo_set_source_rgb(cr, 0.045, 0.05, 0.062);
    // Keeps the path for the border stroke below. The half-unit inset holds that one-unit border
    // inside the view.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.08);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    const CRect plot = getPlotArea();
    cairo_rectangle(cr, plot.left, plot.top, plot.width(), plot.height());
    // Holds until the final restore, and cuts the curve's thickness where it runs along an edge.
    cairo_clip(cr);

    // Octave lines from 40 Hz, the decades a little brighter.
    cairo_set_line_width(cr, 1.0);
    for (double f = 2.0 * LOWEST_FREQUENCY; f < HIGHEST_FREQUENCY; f *= 2.0) {
        // Half a unit past a whole one centres the line on a pixel column at scale 1; otherwise it
        // would smear over two.
        const double x = std::floor(xForFrequency(f)) + 0.5;
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.07);
        cairo_move_to(cr, x, plot.top);
        cairo_line_to(cr, x, plot.bottom);
        cairo_stroke(cr);
    }
    for (double f : {100.0, 1000.0, 10000.0}) {
        const double x = std::floor(xForFrequency(f)) + 0.5;
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.11);
        cairo_move_to(cr, x, plot.top);
        cairo_line_to(cr, x, plot.bottom);
        cairo_stroke(cr);
    }
    // +-6 dB faintly, 0 dB brighter.
    for (double db : {SIDE_LINE_DB, -SIDE_LINE_DB})
        horizontalLine(cr, plot, std::floor(yForDb(db)) + 0.5, 0.07);
    // Kept because the curve's fill closes against this same height.
    const double zero = std::floor(yForDb(0.0)) + 0.5;
    horizontalLine(cr, plot, zero, 0.2);
    drawAxisLabels(cr);

    // The curve, one point per screen pixel.
    const FilterResponse response(settings);
    const double scale = getFrame() != nullptr ? getFrame()->getScale() : 1.0;
    // The extra point puts the first and last on the plot's two edges: 168 units at scale 1.5 give
    // 253 points.
    const int points = static_cast<int>(plot.width() * scale) + 1;
    std::vector<double> ys(static_cast<size_t>(points));
    const double span = std::log(HIGHEST_FREQUENCY / LOWEST_FREQUENCY);
    for (int i = 0; i < points; ++i) {
        const double share = points > 1 ? static_cast<double>(i) / (points - 1) : 0.0;
        // The inverse of xForFrequency, so the point belongs at the same share of the plot's
        // width.
        const double frequency = LOWEST_FREQUENCY * std::exp(share * span);
        ys[static_cast<size_t>(i)] = yForDb(response.magnitudeDb(frequency));
    }
    // Laid twice, since cairo_fill consumes the path; the heights are computed only once, above.
    auto curvePath = [&] {
        for (int i = 0; i < points; ++i) {
            const double share = points > 1 ? static_cast<double>(i) / (points - 1) : 0.0;
            const double x = plot.left + share * plot.width();
            if (i == 0)
                cairo_move_to(cr, x, ys[0]);
            else
                cairo_line_to(cr, x, ys[static_cast<size_t>(i)]);
        }
    };
    // A soft fill between the curve and 0 dB, then the line.
    const double red = settings.wet ? 0.98 : 0.55;
    const double green = settings.wet ? 0.66 : 0.57;
    const double blue = settings.wet ? 0.18 : 0.61;
    curvePath();
    // Continues from the curve's right end and returns along 0 dB, so parts above and below the
    // line are both filled.
    cairo_line_to(cr, plot.right, zero);
    cairo_line_to(cr, plot.left, zero);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, red, green, blue, 0.14);
    cairo_fill(cr);
    curvePath();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, red, green, blue, 1.0);
    cairo_stroke(cr);

    cairo_restore(cr);
}

// Each frequency label sits just right of its decade line at the bottom; each
// dB label at the left edge, just above its line. Positions are whole units, so
// the text lands on the same pixels at every scale.
void VodrinFilterResponseView::drawAxisLabels(cairo_t* cr) const {
    const CRect plot = getPlotArea();
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, LABEL_SIZE);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, LABEL_ALPHA);
    cairo_font_extents_t font;
    // Measured after the font and size are set, as the descent depends on both; it lifts the
    // baseline so that descenders clear the bottom edge.
    cairo_font_extents(cr, &font);
    for (const AxisLabel& label : FREQUENCY_LABELS) {
        const double x = std::floor(xForFrequency(label.value)) + LABEL_GAP;
        cairo_move_to(cr, x, plot.bottom - LABEL_GAP - std::ceil(font.descent));
        cairo_show_text(cr, label.text);
    }
    for (const AxisLabel& label : DB_LABELS) {
        const double y = std::floor(yForDb(label.value)) - LABEL_GAP;
        cairo_move_to(cr, plot.left + LABEL_GAP, y);
        cairo_show_text(cr, label.text);
    }
    cairo_restore(cr);
}

// A null name skips strcmp, which can't take one, and is left to the base class.
bool VodrinFilterResponseView::isTypeOf(const char* name) const {
    return (name != nullptr && std::strcmp(name, "VodrinFilterResponseView") == 0) ||
           CView::isTypeOf(name);
}
