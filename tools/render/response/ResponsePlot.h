// SPDX-License-Identifier: ISC
// Draws measured responses as a picture (PNG, SVG or PDF): magnitude over a log-frequency axis from
// 20 Hz to Nyquist, optionally a phase panel below, a legend and a title.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "FrequencyResponse.h"
#include "PictureFile.h"

namespace vodrin::render {

struct PlotRequest {
    std::string title;
    double sampleRate = 44100.0;
    std::vector<MeasuredResponse> curves;  // all of the same length
    bool phase = false;
    int width = 960;
    int height = 540;         // of the magnitude panel's part; the phase panel adds to it
    bool rangeGiven = false;  // the dB axis from rangeLow to rangeHigh instead of fitted
    double rangeLow = 0.0;
    double rangeHigh = 0.0;
};

// A dB range with round grid lines that holds every curve between 20 Hz and
// Nyquist (at least a few dB wide, at most 120 dB below the loudest point).
// The top tenth of the band counts for the top only: filters that are
// bilinear or oversampled fall to a zero at half the rate, and that dip
// would squeeze everything else into a few lines.
struct DbAxis {
    double bottom = -1.0;
    double top = 1.0;
    double step = 0.5;
};
DbAxis dbAxisFor(const std::vector<MeasuredResponse>& curves, double sampleRate);
// Round grid lines for a range the user gave.
DbAxis dbAxisBetween(double low, double high);

// The labelled frequencies up to `nyquist`: 20, 50, 100, 200, 500, 1k ...
std::vector<double> decadeMarks(double nyquist);
// "20", "500", "1k", "2.5k", "20k".
std::string frequencyText(double hz);

// The image's full height for the request.
int plotHeight(const PlotRequest& request);

// Writes the plot to `path` as `kind`; throws HostError "cannot write NAME:
// reason" when it cannot, NAME being `shownAs` when given (the final name of
// a temporary file).
void writeResponsePlot(const PlotRequest& request, PictureKind kind, const std::string& path,
                       const std::string& shownAs = "");

}  // namespace vodrin::render
