// SPDX-License-Identifier: ISC
// vodrin-render response: the plug-in's magnitude (and phase) response at one
// or more parameter settings, drawn as a PNG, SVG or PDF and optionally
// written as CSV.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Commands.h"
#include "FileIdentity.h"
#include "FrequencyResponse.h"
#include "HostError.h"
#include "PluginInstance.h"
#include "PluginSetup.h"
#include "ReplacedFile.h"
#include "ResponseOptions.h"
#include "ResponsePlot.h"
#include "Status.h"
#include "window/FontCaches.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

// Carries out the response command from parsed options to finished files. responseCommand measures
// one curve per setting, gives each a label and a distinct legend where it can, and collects them
// in a PlotRequest that feeds both the CSV and the picture. Each output is written under a
// temporary path first and committed only when both are complete, so an error during measuring or
// writing comes before either commit.
std::string responseUsage() {
    return "Usage: vodrin-render response PLUGIN -o FILE [OPTIONS]\n"
           "Measures the plug-in's frequency response from its impulse response and\n"
           "draws it: one curve per --setting (the defaults when none is given), as\n"
           "the -o name's extension says: .png, .svg or .pdf.\n"
           "\n" +
           formatOptions(responseOptionTable()) +
           "\n"
           "The legend names each setting in the plug-in's words (\"EQ Gain 6.0 dB\"); the\n"
           "CSV's columns keep the settings as given.\n";
}

// The legend's text: the setting as given on the command line.
std::string curveLabel(const ResponseSetting& setting) {
    // An empty parameter list is the curve made when no --setting was given.
    return setting.parameters.empty() ? "defaults" : setting.text;
}

// Texts that say too little (a plug-in showing "6.0 dB" at both ends of a
// tilt) would give two curves one name: those also say how they were set.
void distinguishLegends(std::vector<MeasuredResponse>& curves) {
    // Matches are marked in a first pass and renamed in a second, because renaming at once would
    // hide a third curve with the same text. Two curves both reading "Tilt 6.0 dB" become "Tilt
    // 6.0 dB (Tilt=0)" and "Tilt 6.0 dB (Tilt=1)".
    std::vector<bool> shared(curves.size(), false);
    for (size_t a = 0; a < curves.size(); ++a)
        for (size_t b = a + 1; b < curves.size(); ++b)
            if (curves[a].legend == curves[b].legend) shared[a] = shared[b] = true;
    for (size_t c = 0; c < curves.size(); ++c)
        if (shared[c] && curves[c].legend != curves[c].label)
            curves[c].legend += " (" + curves[c].label + ")";
}

// Expects at least one curve, and the same number of bins in each. Data goes to the temporary
// path, while error messages name the final one.
void writeCsv(ReplacedFile& target, const std::vector<MeasuredResponse>& curves, double sampleRate,
              bool phase) {
    const std::string& path = target.path();
    std::ofstream out(target.temporaryPath());
    if (!out) throw HostError(cannotWrite(path, errno));
    // Settings can hold commas, as in "A=1,B=2", so each heading is quoted to stay one column; a
    // quote inside is doubled.
    auto quoted = [](const std::string& text) {
        std::string q = "\"";
        for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    out << "frequency_hz";
    // All level columns come before all phase columns, and the rows below must keep that order.
    for (const MeasuredResponse& curve : curves) out << ',' << quoted(curve.label + " dB");
    if (phase)
        for (const MeasuredResponse& curve : curves) out << ',' << quoted(curve.label + " degrees");
    out << '\n';
    const size_t bins = curves.front().magnitudeDb.size();
    // Recovers the impulse length from the bin count: 8193 bins mean 16384 samples, so at 44100 Hz
    // the second row is 2.691650 Hz.
    const size_t length = (bins - 1) * 2;
    char number[40];
    for (size_t k = 0; k < bins; ++k) {
        std::snprintf(number, sizeof number, "%.6f",
                      static_cast<double>(k) * sampleRate / static_cast<double>(length));
        out << number;
        for (const MeasuredResponse& curve : curves) {
            std::snprintf(number, sizeof number, ",%.6f", curve.magnitudeDb[k]);
            out << number;
        }
        if (phase)
            for (const MeasuredResponse& curve : curves) {
                std::snprintf(number, sizeof number, ",%.4f", curve.phaseDegrees[k]);
                out << number;
            }
        out << '\n';
    }
    // Output is buffered, so a full disk may show up only here or at the close; both are checked
    // before the caller can commit.
    out.flush();
    if (!out) throw HostError(cannotWrite(path, errno));
    out.close();
    if (!out) throw HostError(cannotWrite(path, errno));
}

// Uses an instance of its own, closed before any curve is measured. The name falls back from the
// effect name to the product string and then to the file name.
std::string titleOf(const std::string& path) {
    auto plugin = PluginInstance::load(path);
    plugin->open();
    std::string name = plugin->effectName();
    if (name.empty()) name = plugin->productString();
    const std::string vendor = plugin->vendorString();
    plugin->close();
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // used.
    if (name.empty()) name = path.substr(path.find_last_of('/') + 1);
    return vendor.empty() ? name : name + " by " + vendor;
}

}  // namespace

int responseCommand(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the plot and CSV objects, on every return
    // or exception.
    const window::FontCacheRelease releaseAtExit;
    const ResponseOptions options = parseResponseOptions(argc, argv);
    if (options.help) {
        std::fputs(responseUsage().c_str(), stdout);
        return kExitOk;
    }
    const std::string path = resolvePluginPath(options.plugin.plugin);
    checkFileUses({{"the plug-in", path}}, {{"the plot", options.output}, {"--csv", options.csv}});
    // Taken from the name the user gave, since the drawing itself goes to a temporary path.
    const PictureKind kind = pictureKindOf(options.output);
    ReplacedFile plot(options.output);
    std::unique_ptr<ReplacedFile> csv;
    if (!options.csv.empty()) csv = std::make_unique<ReplacedFile>(options.csv);

    std::vector<ResponseSetting> settings = options.settings;
    // One empty setting yields a single curve with just the --param and --preset values, and keeps
    // curves.front() valid further down.
    if (settings.empty()) settings.push_back(ResponseSetting{});
    PlotRequest request;
    request.title = titleOf(path);
    request.sampleRate = options.sampleRate;
    request.phase = options.phase;
    request.rangeGiven = options.rangeGiven;
    request.rangeLow = options.rangeLow;
    request.rangeHigh = options.rangeHigh;
    for (const ResponseSetting& setting : settings) {
        // A fresh instance per curve, so no state carries from one to the next.
        MeasuredResponse curve = measurePlugin(path, options.plugin, setting.parameters,
                                               options.sampleRate, options.length);
        // Must be set before distinguishLegends, which appends this label to legends that clash.
        curve.label = curveLabel(setting);
        request.curves.push_back(std::move(curve));
    }
    distinguishLegends(request.curves);
    if (csv) writeCsv(*csv, request.curves, options.sampleRate, options.phase);
    writeResponsePlot(request, kind, plot.temporaryPath(), plot.path());
    // Both complete before either takes its name.
    if (csv) csv->commit();
    plot.commit();
    // Precision and latency are those of the first curve; other settings may report a different
    // latency.
    status(options.verbosity,
           printed("response: %zu curve%s at %.0f Hz, %d-sample impulse, %s precision, latency %d "
                   "samples -> %s",
                   request.curves.size(), request.curves.size() == 1 ? "" : "s", options.sampleRate,
                   options.length, request.curves.front().doublePrecision ? "double" : "single",
                   request.curves.front().latency, options.output.c_str()));
    for (size_t c = 0; c < request.curves.size(); ++c)
        status(options.verbosity,
               printed("curve %zu: %s", c + 1, request.curves[c].legend.c_str()));
    return kExitOk;
}

}  // namespace vodrin::render
