// SPDX-License-Identifier: ISC
#include "ResponsePlot.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "HostError.h"
#include "ReplacedFile.h"

namespace vodrin::render {

namespace {

// Turns a set of measured curves into a cairo drawing. writeResponsePlot checks the request and
// hands writePicture a callback that runs drawPlot. That measures the legend first, because its
// width fixes the right edge of the panels, then chooses an axis for each panel and lets Painter
// draw grid, curves and frame in that order, so that later strokes lie over earlier ones. Fitting
// the axis and drawing the lines both go through visibleBins and hzOfBin, so they agree on which
// bin lies where. Font and colour are state in the shared cairo context, set before the text or
// line that needs them.
constexpr double kLowestHz = 20.0;
// Limits a fitted axis before its ends are rounded, so the finished axis can be somewhat taller
// than this.
constexpr double kWidestDbSpan = 120.0;
constexpr int kPhasePanelHeight = 280;

struct Rgb {
    double r, g, b;
};

// Distinct, print-friendly line colours.
const Rgb kPalette[] = {{0.12, 0.47, 0.71}, {1.00, 0.50, 0.05}, {0.17, 0.63, 0.17},
                        {0.84, 0.15, 0.16}, {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29},
                        {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50}, {0.74, 0.74, 0.13},
                        {0.09, 0.75, 0.81}};

// Starts over after the tenth colour, so curve 10 looks like curve 0. The lines and the legend
// pass the same index, which keeps them matched.
Rgb curveColour(size_t index) {
    return kPalette[index % (sizeof kPalette / sizeof kPalette[0])];
}

// In cairo's coordinates, where y grows downwards: bottom is the larger number and height() comes
// out positive.
struct Box {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// In the units of the values, so here top is the larger number, unlike in Box.
struct Axis {
    double bottom, top, step;
};

// Round grid lines over [low, high], at least `minSpan` wide.
Axis niceAxis(double low, double high, double minSpan, const std::vector<double>& steps) {
    // A nearly flat curve is widened about its middle. With -0.2 to 0.4 and a minimum span of 2,
    // the range becomes -0.9 to 1.1; the step 0.5 then gives an axis from -1 to 1.5.
    if (high - low < minSpan) {
        const double middle = (high + low) / 2.0;
        low = middle - minSpan / 2.0;
        high = middle + minSpan / 2.0;
    }
    // The steps must be in ascending order: the first that cuts the range into ten parts or fewer
    // wins, and the last one serves when none does.
    double step = steps.back();
    for (double candidate : steps)
        if ((high - low) / candidate <= 10.0) {
            step = candidate;
            break;
        }
    // Rounds outwards, so both ends are multiples of the step and the range still fits inside.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// With 8193 bins at 44100 Hz the length is 16384, so bin 1 lies at about 2.69 Hz and bin 8192 at
// 22050 Hz. It needs at least two bins, or the divisor is zero.
double hzOfBin(size_t bin, size_t bins, double sampleRate) {
    // bins = length / 2 + 1
    return static_cast<double>(bin) * sampleRate / static_cast<double>((bins - 1) * 2);
}

// The bins whose points are drawn: one either side of 20 Hz .. Nyquist, so
// the clipped lines reach both edges.
void visibleBins(size_t bins, double sampleRate, size_t& first, size_t& last) {
    // Bin 0 is 0 Hz and has no place on a logarithmic axis. With bins 2.69 Hz apart the loop stops
    // at bin 7 (18.8 Hz), since bin 8 (21.5 Hz) is past the edge; when bin 1 is already above 20
    // Hz, it stays there.
    first = 1;
    while (first + 1 < bins && hzOfBin(first + 1, bins, sampleRate) <= kLowestHz) ++first;
    last = bins - 1;
}

// The part of the band that sets the floor of the fitted dB axis.
constexpr double kFloorBandShare = 0.9;

// The accessor `values` picks magnitude or phase, so one loop serves both panels. Above
// floorBelowHz a bin can raise the top but not lower the bottom.
template <typename Values>
void rangeOf(const std::vector<MeasuredResponse>& curves, double sampleRate, Values values,
             double& low, double& high, double floorBelowHz = INFINITY) {
    low = INFINITY;
    high = -INFINITY;
    for (const MeasuredResponse& curve : curves) {
        const std::vector<double>& v = values(curve);
        size_t first = 0, last = 0;
        visibleBins(v.size(), sampleRate, first, last);
        for (size_t k = first; k <= last && k < v.size(); ++k) {
            const double hz = hzOfBin(k, v.size(), sampleRate);
            // visibleBins includes a bin left of the edge for the sake of the line; it must not
            // stretch the axis.
            if (hz < kLowestHz) continue;
            if (hz <= floorBelowHz) low = std::min(low, v[k]);
            high = std::max(high, v[k]);
        }
    }
    // Both ends are still infinite when no bin was counted; this range keeps the axis drawable.
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = -1.0;
        high = 1.0;
    }
}

// Returns a reference into the curve, valid only as long as the curve is.
const std::string& legendOf(const MeasuredResponse& curve) {
    return curve.legend.empty() ? curve.label : curve.legend;
}

// Steps below 1 need a decimal. A tiny remainder such as -1e-17 is printed as zero, or the label
// would read "-0.0".
std::string numberText(double value, double step) {
    char text[32];
    const int decimals = step < 1.0 ? 1 : 0;
    std::snprintf(text, sizeof text, "%.*f", decimals,
                  std::fabs(value) < step * 1e-6 ? 0.0 : value);
    return text;
}

// Thin layer over the cairo context that maps hertz and values to points. textWidth() and text()
// use whatever font was set last, so font() has to come first.
class Painter {
public:
    Painter(cairo_t* cr, const PlotRequest& request) : cr_(cr), request_(request) {}

    // Equal ratios take equal widths: 20 Hz falls on the left edge, Nyquist on the right, and 1
    // kHz at a Nyquist of 22050 about 56 % of the way. The frequency must be above zero.
    double x(double hz, const Box& box) const {
        return box.left + box.width() * std::log(hz / kLowestHz) / std::log(nyquist() / kLowestHz);
    }
    // Not clamped: values outside the axis land outside the box, and curves() relies on its clip
    // to hide them.
    double y(double value, const Axis& axis, const Box& box) const {
        return box.bottom - box.height() * (value - axis.bottom) / (axis.top - axis.bottom);
    }
    double nyquist() const { return request_.sampleRate / 2.0; }

    void font(double size, bool bold) {
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
    }
    double textWidth(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        return extents.x_advance;
    }
    // anchor: 0 left, 0.5 centre, 1 right of (px, baseline py).
    void text(const std::string& text, double px, double py, double anchor) {
        cairo_move_to(cr_, px - anchor * textWidth(text), py);
        cairo_show_text(cr_, text.c_str());
    }
    void colour(double r, double g, double b) { cairo_set_source_rgb(cr_, r, g, b); }
    void line(double x0, double y0, double x1, double y1, double width) {
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x0, y0);
        cairo_line_to(cr_, x1, y1);
        cairo_stroke(cr_);
    }

    void frequencyGrid(const Box& box, bool labels) {
        // Light lines at every 1..9 multiple, darker ones at the labelled marks.
        for (double decade = 10.0; decade < nyquist(); decade *= 10.0)
            for (int m = 1; m <= 9; ++m) {
                const double hz = decade * m;
                if (hz < kLowestHz || hz > nyquist()) continue;
                colour(0.91, 0.91, 0.91);
                // The half puts a line one unit wide on the centre of a pixel column, so it is not
                // smeared over two.
                const double px = std::round(x(hz, box)) + 0.5;
                line(px, box.top, px, box.bottom, 1.0);
            }
        font(12, false);
        for (double hz : decadeMarks(nyquist())) {
            const double px = std::round(x(hz, box)) + 0.5;
            colour(0.78, 0.78, 0.78);
            line(px, box.top, px, box.bottom, 1.0);
            if (labels) {
                colour(0.2, 0.2, 0.2);
                text(frequencyText(hz), px, box.bottom + 17, 0.5);
            }
        }
    }

    void valueGrid(const Box& box, const Axis& axis, const std::string& unit) {
        font(12, false);
        // Lines at the step's multiples inside the axis (its ends are multiples unless the user
        // chose them).
        const double first = std::ceil(axis.bottom / axis.step - 1e-9) * axis.step;
        // An axis from -7 to 5 with step 2 starts at -6 and gets 5 more lines, up to 4. The small
        // tolerance keeps a line at the very top when the division comes out a hair short.
        const int lines = static_cast<int>(std::floor((axis.top - first) / axis.step + 1e-9));
        for (int i = 0; i <= lines; ++i) {
            const double value = first + axis.step * i;
            const double py = std::round(y(value, axis, box)) + 0.5;
            const bool zero = std::fabs(value) < axis.step * 1e-6;
            if (zero)
                colour(0.55, 0.55, 0.55);
            else
                colour(0.82, 0.82, 0.82);
            line(box.left, py, box.right, py, 1.0);
            colour(0.2, 0.2, 0.2);
            text(numberText(value, axis.step), box.left - 8, py + 4, 1.0);
        }
        // Moves the origin beside the panel's middle and turns it a quarter anticlockwise, so the
        // unit reads upwards; the restore undoes both for what follows.
        cairo_save(cr_);
        cairo_translate(cr_, box.left - 50, (box.top + box.bottom) / 2.0);
        cairo_rotate(cr_, -std::acos(-1.0) / 2.0);
        font(13, false);
        text(unit, 0, 0, 0.5);
        cairo_restore(cr_);
    }

    void frame(const Box& box) {
        colour(0.35, 0.35, 0.35);
        cairo_set_line_width(cr_, 1.0);
        cairo_rectangle(cr_, std::round(box.left) + 0.5, std::round(box.top) + 0.5,
                        std::round(box.width()), std::round(box.height()));
        cairo_stroke(cr_);
    }

    void curves(const Box& box, const Axis& axis, bool phase) {
        // A cairo clip can only be narrowed, so the save and restore are what lift it again for
        // the frame and the legend.
        cairo_save(cr_);
        cairo_rectangle(cr_, box.left, box.top, box.width(), box.height());
        cairo_clip(cr_);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        for (size_t c = 0; c < request_.curves.size(); ++c) {
            const std::vector<double>& v =
                phase ? request_.curves[c].phaseDegrees : request_.curves[c].magnitudeDb;
            // A single bin would make hzOfBin divide by zero.
            if (v.size() < 2) continue;
            size_t first = 0, last = 0;
            visibleBins(v.size(), request_.sampleRate, first, last);
            const Rgb rgb = curveColour(c);
            colour(rgb.r, rgb.g, rgb.b);
            cairo_set_line_width(cr_, 2.0);
            for (size_t k = first; k <= last; ++k) {
                const double px = x(hzOfBin(k, v.size(), request_.sampleRate), box);
                // Holds very low or minus infinite levels one axis span below the bottom: on an
                // axis from -60 to 0 that is -120. The coordinates stay finite, while the line
                // still leaves the panel.
                const double value = std::max(v[k], axis.bottom - (axis.top - axis.bottom));
                const double py = y(value, axis, box);
                // Wrapped phase jumps by a full turn: break the line there.
                const bool jump = phase && k > first && std::fabs(v[k] - v[k - 1]) > 180.0;
                // A move begins a new piece of the same path. From 179 to -179 degrees the
                // difference is 358, so no vertical line is drawn between them.
                if (k == first || jump)
                    cairo_move_to(cr_, px, py);
                else
                    cairo_line_to(cr_, px, py);
            }
            cairo_stroke(cr_);
        }
        cairo_restore(cr_);
    }

    void legend(double left, double top) {
        font(13, false);
        double py = top;
        for (size_t c = 0; c < request_.curves.size(); ++c) {
            const Rgb rgb = curveColour(c);
            colour(rgb.r, rgb.g, rgb.b);
            cairo_set_line_width(cr_, 3.0);
            line(left, py - 4.5, left + 22, py - 4.5, 3.0);
            colour(0.1, 0.1, 0.1);
            text(legendOf(request_.curves[c]), left + 30, py, 0.0);
            py += 22;
        }
    }

    // The 30 is the offset at which legend() starts its text, and the font must be the same as
    // there. The cap, 384 at a width of 960, leaves room for the panels.
    double legendWidth() {
        font(13, false);
        double widest = 0.0;
        for (const MeasuredResponse& curve : request_.curves)
            widest = std::max(widest, textWidth(legendOf(curve)));
        return std::min(widest + 30.0, request_.width * 0.4);
    }

private:
    cairo_t* cr_;
    // Held by reference: the request must outlive the painter.
    const PlotRequest& request_;
};

}  // namespace

DbAxis dbAxisFor(const std::vector<MeasuredResponse>& curves, double sampleRate) {
    double low = 0.0, high = 0.0;
    // At 44100 Hz the floor is taken from bins up to 19845 Hz.
    rangeOf(
        curves, sampleRate,
        [](const MeasuredResponse& c) -> const std::vector<double>& { return c.magnitudeDb; }, low,
        high, kFloorBandShare* sampleRate / 2.0);
    if (!std::isfinite(low)) low = high;
    // With a peak of 3 dB and a dip to -200, low becomes -117; the step is then 20 and the axis
    // runs from -120 to 20.
    low = std::max(low, high - kWidestDbSpan);
    const Axis axis = niceAxis(low, high, 2.0, {0.5, 1, 2, 3, 5, 10, 20});
    return {axis.bottom, axis.top, axis.step};
}

// Only the step of niceAxis is used: for -7 to 5 it would round to -8 and 6, but the result keeps
// -7 and 5 with step 2. low must be below high, since y() divides by the difference.
DbAxis dbAxisBetween(double low, double high) {
    // The step of a fitted axis over the same span; the ends stay where the user put them.
    const Axis axis = niceAxis(low, high, 0.0, {0.1, 0.2, 0.5, 1, 2, 3, 5, 10, 20, 50, 100});
    return {low, high, axis.step};
}

std::vector<double> decadeMarks(double nyquist) {
    std::vector<double> marks;
    for (double decade = 10.0; decade <= nyquist; decade *= 10.0)
        for (double m : {2.0, 5.0, 10.0}) {
            // The factor 10 stands in for the next decade's 1, so no mark comes twice. The
            // tolerance keeps a mark that falls on Nyquist itself, such as 20 kHz at a rate of
            // 40000.
            const double hz = decade * m;
            if (hz >= kLowestHz && hz <= nyquist * (1.0 + 1e-9)) marks.push_back(hz);
        }
    return marks;
}

std::string frequencyText(double hz) {
    char text[32];
    if (hz >= 1000.0)
        std::snprintf(text, sizeof text, "%gk", hz / 1000.0);
    else
        std::snprintf(text, sizeof text, "%g", hz);
    return text;
}

int plotHeight(const PlotRequest& request) {
    return request.height + (request.phase ? kPhasePanelHeight : 0);
}

namespace {

void drawPlot(cairo_t* cr, const PlotRequest& request, int height) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    Painter paint(cr, request);
    const double legendWidth = paint.legendWidth();
    // The 44 is the gap of 20 before the legend plus a margin of 24 after it.
    const Box magnitude{72.0, 64.0, request.width - legendWidth - 44.0, request.height - 52.0};

    paint.colour(0.1, 0.1, 0.1);
    paint.font(18, true);
    paint.text(request.title, magnitude.left, 28, 0.0);
    paint.font(12, false);
    paint.colour(0.4, 0.4, 0.4);
    // The curves share one length, so the first can speak for them; writeResponsePlot has ruled
    // out an empty list.
    const MeasuredResponse& any = request.curves.front();
    char subtitle[200];
    std::snprintf(subtitle, sizeof subtitle,
                  "%s response at %.0f Hz, %zu-sample impulse, %s precision%s",
                  request.phase ? "Magnitude and phase" : "Magnitude", request.sampleRate,
                  (any.magnitudeDb.size() - 1) * 2, any.doublePrecision ? "double" : "single",
                  any.latency > 0
                      ? (", latency of " + std::to_string(any.latency) + " samples removed").c_str()
                      : "");
    paint.text(subtitle, magnitude.left, 48, 0.0);

    const DbAxis db = request.rangeGiven ? dbAxisBetween(request.rangeLow, request.rangeHigh)
                                         : dbAxisFor(request.curves, request.sampleRate);
    const Axis dbAxis{db.bottom, db.top, db.step};
    paint.frequencyGrid(magnitude, true);
    paint.valueGrid(magnitude, dbAxis, "Level (dB)");
    paint.curves(magnitude, dbAxis, false);
    paint.frame(magnitude);
    paint.colour(0.2, 0.2, 0.2);
    paint.font(13, false);
    paint.text("Frequency (Hz)", (magnitude.left + magnitude.right) / 2.0, magnitude.bottom + 38,
               0.5);
    paint.legend(magnitude.right + 20.0, magnitude.top + 14.0);

    if (request.phase) {
        // With a magnitude part of 540 the image is 820 high and this panel spans 548 to 768,
        // leaving room below for its labels.
        const Box phase{magnitude.left, request.height + 8.0, magnitude.right, height - 52.0};
        double low = 0.0, high = 0.0;
        rangeOf(
            request.curves, request.sampleRate,
            [](const MeasuredResponse& c) -> const std::vector<double>& { return c.phaseDegrees; },
            low, high);
        Axis phaseAxis = niceAxis(low, high, 10.0, {5, 10, 15, 30, 45, 90});
        // Widening a flat curve can pass the half turn: a constant 178 degrees gives 170 to 185,
        // cut here to 180.
        phaseAxis.bottom = std::max(phaseAxis.bottom, -180.0);
        phaseAxis.top = std::min(phaseAxis.top, 180.0);
        paint.frequencyGrid(phase, true);
        paint.valueGrid(phase, phaseAxis, "Phase (degrees)");
        paint.curves(phase, phaseAxis, true);
        paint.frame(phase);
        paint.colour(0.2, 0.2, 0.2);
        paint.font(13, false);
        paint.text("Frequency (Hz)", (phase.left + phase.right) / 2.0, phase.bottom + 38, 0.5);
    }
}

}  // namespace

void writeResponsePlot(const PlotRequest& request, PictureKind kind, const std::string& path,
                       const std::string& shownAs) {
    if (request.curves.empty()) throw std::runtime_error("nothing to plot");
    // Nyquist must be above 40 Hz, so the logarithm that x() divides by is well above zero.
    if (request.sampleRate / 2.0 <= kLowestHz * 2.0)
        throw std::runtime_error("the sample rate is too low to plot");
    const int height = plotHeight(request);
    writePicture(kind, request.width, height, path, shownAs,
                 [&](cairo_t* cr) { drawPlot(cr, request, height); });
}

}  // namespace vodrin::render
