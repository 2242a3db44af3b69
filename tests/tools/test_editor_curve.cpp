// SPDX-License-Identifier: ISC
// The editor's response curve against the filter's measured response: the
// curve is worked out from the settings (FilterResponse), the measurement is
// an impulse through the built plug-in by `vodrin-render response`. Below
// 10 kHz the two agree within 0.05 dB (well inside half a decibel) for every
// setting in the table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FilterResponse.h"
#include "ToolTestSupport.h"

namespace {

using tooltest::TempDir;

struct CurveCase {
    const char* name;
    double rate;
    float eqGain;
    float eqFreq;
    bool times10;
};

// The plug-in's own texts for a setting on the command line.
std::string settingFor(const CurveCase& c) {
    std::ostringstream text;
    text << "EQ Gain=" << c.eqGain << ",EQ Freq=" << c.eqFreq
         << ",EQ Freq x10=" << (c.times10 ? 1 : 0);
    return text.str();
}

// Frequency and dB columns of the CSV (one setting).
std::vector<std::pair<double, double>> readMeasurement(const std::string& path) {
    std::vector<std::pair<double, double>> rows;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return rows;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string hz, db;
        std::getline(fields, hz, ',');
        std::getline(fields, db, ',');
        rows.emplace_back(std::stod(hz), std::stod(db));
    }
    return rows;
}

class ToolsEditorCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ToolsEditorCurve, AgreesWithTheMeasuredResponseBelow10kHz) {
    const std::string plugin = tooltest::vodrinFilterPlugin();
    if (plugin.empty()) GTEST_SKIP() << "the plug-in is not built";
    const CurveCase& c = GetParam();
    TempDir dir;
    std::ostringstream rate;
    rate << c.rate;
    const tooltest::ProcessResult run =
        tooltest::runRender({"response", plugin, "-o", dir.file("r.png"), "--rate", rate.str(),
                             "--setting", settingFor(c), "--csv", dir.file("r.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto measured = readMeasurement(dir.file("r.csv"));
    ASSERT_GT(measured.size(), 100u);

    FilterResponseSettings settings;
    settings.rate = c.rate;
    settings.eqGain = c.eqGain;
    settings.eqFreq = c.eqFreq;
    settings.times10 = c.times10;
    const FilterResponse curve(settings);
    double worst = 0.0;
    double worstAt = 0.0;
    // The FFT bins nearest a spread of frequencies across the band.
    for (double wanted : {30.0, 100.0, 300.0, 1000.0, 2000.0, 4000.0, 6000.0, 9000.0}) {
        size_t best = 0;
        for (size_t k = 1; k < measured.size(); ++k)
            if (std::fabs(measured[k].first - wanted) < std::fabs(measured[best].first - wanted))
                best = k;
        const double error =
            std::fabs(curve.magnitudeDb(measured[best].first) - measured[best].second);
        if (error > worst) {
            worst = error;
            worstAt = measured[best].first;
        }
    }
    // Measured: a few thousandths of a dB; 0.05 still catches a missing input low-pass.
    EXPECT_LT(worst, 0.05) << "worst at " << worstAt << " Hz";
    RecordProperty("worst_db", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsEditorCurve,
    ::testing::Values(CurveCase{"Defaults", 44100.0, 0.5f, 0.5f, false},
                      CurveCase{"LowsUp", 44100.0, 0.0f, 0.5f, false},
                      CurveCase{"HighsUp", 44100.0, 1.0f, 0.5f, false},
                      CurveCase{"QuarterGainLowCorner", 44100.0, 0.25f, 0.0f, false},
                      CurveCase{"HighCornerTimesTen", 44100.0, 0.8f, 1.0f, true},
                      CurveCase{"TimesTenAt48k", 48000.0, 0.1f, 0.6f, true},
                      CurveCase{"At96k", 96000.0, 0.9f, 0.3f, false}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

}  // namespace
