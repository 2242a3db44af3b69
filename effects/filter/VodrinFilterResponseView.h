// SPDX-License-Identifier: ISC
// The filter's live response curve: a dark panel with faint octave lines,
// labelled decades (100, 1k, 10k) and 0 and +-6 dB lines labelled at the side, and the magnitude
// from 20 Hz to 20 kHz at the effect's current settings and sample rate, worked out on the
// user-interface thread from the effect's parameters (FilterResponse). refresh() rereads them and
// asks for a redraw only when they changed.
#pragma once

#include <cairo.h>

#include "FilterResponse.h"
#include "vstgui.h"

class VodrinFilterResponseView : public VSTGUI::CView {
public:
    // The plotted range: 20 Hz to 20 kHz, -9 to +9 dB.
    static constexpr double LOWEST_FREQUENCY = 20.0;
    static constexpr double HIGHEST_FREQUENCY = 20000.0;
    static constexpr double DB_RANGE = 9.0;

    VodrinFilterResponseView(const VSTGUI::CRect& size, QNEffect* effect);

    void refresh();
    const FilterResponseSettings& getSettings() const { return settings; }

    // The plot area inside the panel, in frame units.
    VSTGUI::CRect getPlotArea() const;
    // Where the curve lies at a frequency: x and y in frame units.
    double xForFrequency(double frequency) const;
    double yForDb(double db) const;

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

private:
    void drawAxisLabels(cairo_t* cr) const;

    QNEffect* effect;
    FilterResponseSettings settings;
};
