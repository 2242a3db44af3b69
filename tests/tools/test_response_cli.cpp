// SPDX-License-Identifier: ISC
// vodrin-render response against plug-ins whose responses are known: the
// delay fixture (a scaled pure delay), the one-pole fixture (closed form) and
// the vodrin filter at its tilt extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PngCheck.h"
#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;
using tooltest::TempDir;

namespace {

// Runs the tool as a separate process through runRender, checks its exit code and its messages,
// and then reads back what it wrote: the table through readCsv into a Csv, the picture through
// readPng. The tests that read output assert exit code 0 first, so a failed run shows its own
// output instead of a confusing parse error. In the table, frequency comes first, then one
// magnitude column per --setting in command-line order, and with --phase as many phase columns
// after those. The tests that need the vodrin filter skip themselves when it is not built.
const double kPi = std::acos(-1.0);

// Fields are addressed by column number, with the frequency in column 0. The lookup by frequency
// relies on the rows rising in that column.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    // Column `column` at `hz`, linearly between the two rows around it.
    double at(double hz, size_t column) const {
        // Starts at the second row so that there is a row before it to interpolate from. A
        // frequency equal to a later row's gives t = 1 and so that row's own value.
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i][0] >= hz) {
                // With 65536 points at 44100 Hz the rows are about 0.673 Hz apart, so 50 Hz falls
                // between rows 74 (49.796) and 75 (50.468), and t is about 0.30.
                const double t = (hz - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
                return rows[i - 1][column] + t * (rows[i][column] - rows[i - 1][column]);
            }
        // An empty or one-row table ends here as well. The NaN then fails the caller's EXPECT_NEAR
        // too, because it compares false with any tolerance.
        ADD_FAILURE() << hz << " Hz is beyond the table";
        return NAN;
    }
};

// Returns a value, so it cannot use the ASSERT macros, which need a void function. It records a
// failure and returns an empty table instead; callers assert the header or row count before they
// index into it.
Csv readCsv(const std::string& path) {
    Csv csv;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) {
        ADD_FAILURE() << "no CSV at " << path;
        return csv;
    }
    // Header fields are quoted labels without commas in these tests.
    std::stringstream head(line);
    // The quotes around a label stay part of the field, which is why the tests compare with
    // "\"Gain=0.5 dB\"" and not with the bare text.
    for (std::string field; std::getline(head, field, ',');) csv.header.push_back(field);
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream fields(line);
        // std::stod throws on a field that does not begin with a number, which ends the test as
        // failed.
        for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stod(field));
        if (row.size() != csv.header.size()) ADD_FAILURE() << "ragged row: " << line;
        csv.rows.push_back(row);
    }
    return csv;
}

// The delay fixture scales by 2 * Gain after a 37-sample delay: flat at
// 20 log10(2 g), and no phase once its latency is taken out.
TEST(ToolsResponse, DelayFixtureIsFlatAtItsGainWithTheLatencyRemoved) {
    TempDir dir;
    // The two gains tell the columns apart: 0.5 gives a factor of 1 and 0 dB, 0.125 a factor of
    // 0.25 and about -12.04 dB. Swapped columns would therefore fail.
    const ProcessResult r =
        runRender({"response", tooltest::fixturePlugin("good"), "-o", dir.file("p.png"), "--length",
                   "4096", "--setting", "Gain=0.5", "--setting", "Gain=0.125", "--phase", "--csv",
                   dir.file("p.csv")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "double precision")) << r.err;
    EXPECT_TRUE(contains(r.err, "latency 37 samples")) << r.err;
    const Csv csv = readCsv(dir.file("p.csv"));
    ASSERT_EQ(csv.header.size(), 5u);
    EXPECT_EQ(csv.header[0], "frequency_hz");
    EXPECT_EQ(csv.header[1], "\"Gain=0.5 dB\"");
    EXPECT_EQ(csv.header[2], "\"Gain=0.125 dB\"");
    // A real signal of 4096 samples has 2049 distinct bins, from 0 Hz up to and including half the
    // rate.
    ASSERT_EQ(csv.rows.size(), 4096u / 2 + 1);
    const double expected[] = {0.0, 20.0 * std::log10(0.25)};
    // ASSERT inside the loop stops at the first wrong bin, where EXPECT could print thousands of
    // failures.
    for (size_t k = 0; k < csv.rows.size(); ++k) {
        ASSERT_NEAR(csv.rows[k][0], 44100.0 * static_cast<double>(k) / 4096.0, 1e-5);
        for (size_t c = 0; c < 2; ++c) {
            ASSERT_NEAR(csv.rows[k][1 + c], expected[c], 1e-5) << "bin " << k;
            // Left in, the 37 samples would turn the phase by 360 * 37 / 4096, about 3.25 degrees,
            // for each bin, so even bin 1 would miss this tolerance.
            ASSERT_NEAR(csv.rows[k][3 + c], 0.0, 1e-3) << "phase, bin " << k;
        }
    }
}

// The one-pole low-pass y = (1 - a) x + a y[-1] runs in single precision
// only: |H| = (1 - a) / |1 - a e^-jw|, phase -atan2(a sin w, 1 - a cos w).
TEST(ToolsResponse, OnePoleFixtureMatchesItsClosedForm) {
    TempDir dir;
    const ProcessResult r =
        runRender({"response", tooltest::fixturePlugin("one_pole"), "-o", dir.file("p.png"),
                   "--rate", "48000", "--setting", "Pole=0.5", "--setting", "Pole=0.9", "--phase",
                   "--csv", dir.file("p.csv")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "single precision")) << r.err;
    const Csv csv = readCsv(dir.file("p.csv"));
    // No --length is given here, so this also pins the default of 16384 points.
    ASSERT_EQ(csv.rows.size(), 16384u / 2 + 1);
    const float settings[] = {0.5f, 0.9f};
    for (size_t c = 0; c < 2; ++c) {
        // The product is taken in float and only then widened, so that the pole carries
        // single-precision rounding; 0.99 in double would give a slightly different a. The poles
        // come out near 0.495 and 0.891.
        const double a = static_cast<double>(settings[c] * 0.99f);  // the fixture's mapping
        // Every seventh row is enough for a smooth curve: 1171 of the 8193 rows for each pole.
        for (size_t k = 0; k < csv.rows.size(); k += 7) {
            const double w = 2.0 * kPi * csv.rows[k][0] / 48000.0;
            // re and im are the parts of the denominator 1 - a e^-jw. At 0 Hz they are 1 - a and
            // 0, which gives 0 dB; at half the rate with a = 0.495 the ratio is 0.505 / 1.495,
            // about -9.4 dB.
            const double re = 1.0 - a * std::cos(w);
            const double im = a * std::sin(w);
            const double db = 20.0 * std::log10((1.0 - a) / std::sqrt(re * re + im * im));
            ASSERT_NEAR(csv.rows[k][1 + c], db, 1e-4)
                << "pole " << a << " at " << csv.rows[k][0] << " Hz";
            // The denominator's angle is subtracted, hence the minus. As a is below 1, re stays
            // positive and the phase within 90 degrees of zero, so no wrapping comes into it.
            ASSERT_NEAR(csv.rows[k][3 + c], -std::atan2(im, re) * 180.0 / kPi, 1e-3)
                << "pole " << a << " at " << csv.rows[k][0] << " Hz";
        }
    }
}

TEST(ToolsResponse, PlotHasItsSizeAndShowsCurves) {
    struct Case {
        bool phase;
        int height;
    };
    for (const Case& c : {Case{false, 540}, Case{true, 820}}) {
        // A new directory for each case keeps the first picture from passing for the second.
        TempDir dir;
        std::vector<std::string> args = {"response",  tooltest::fixturePlugin("one_pole"),
                                         "-o",        dir.file("p.png"),
                                         "--setting", "Pole=0.5",
                                         "--setting", "Pole=0.9"};
        if (c.phase) args.push_back("--phase");
        const ProcessResult r = runRender(args);
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        const tooltest::PngSummary png = tooltest::readPng(dir.file("p.png"));
        ASSERT_TRUE(png.readable);
        EXPECT_EQ(png.width, 960);
        EXPECT_EQ(png.height, c.height);
        // Rough lower bounds that a blank page fails, without tying the test to exact pixels.
        EXPECT_GT(png.distinctColours, 20);
        EXPECT_GT(png.nonWhiteShare, 0.01);
        // Both curves' colours (the first two of the palette) are drawn.
        EXPECT_GT(png.countNear(0x1f78b5), 300);
        EXPECT_GT(png.countNear(0xff800d), 300);
    }
}

TEST(ToolsResponse, ReportsMistakesAndFailures) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const std::string good = tooltest::fixturePlugin("good");
    // Exit code 2 stands for a mistake in the request, 1 for a file that cannot be loaded or
    // written. The last case has a writable picture path, so a CSV that fails alone must still
    // fail the command.
    const std::vector<Case> cases = {
        {{"response", good, "-o", dir.file("p.png"), "--setting", "Nope=1"},
         2,
         "unknown parameter \"Nope\""},
        {{"response", good, "-o", dir.file("p.png"), "--length", "1000"}, 2, "power of two"},
        {{"response", good}, 2, "-o FILE is required"},
        {{"response", dir.file("missing.so"), "-o", dir.file("p.png")}, 1, "missing.so"},
        {{"response", good, "-o", dir.file("no/such/dir/p.png")}, 1, "cannot write"},
        {{"response", good, "-o", dir.file("p.png"), "--csv", dir.file("no/such/p.csv")},
         1,
         "cannot write"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = runRender(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);
        EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << r.err;
    }
}

TEST(ToolsResponse, CommandsAreListedAndExplainThemselves) {
    const ProcessResult all = runRender({"--help"});
    ASSERT_EQ(all.exitCode, 0) << describe(all);
    for (const char* command : {"screenshot", "response"}) {
        // The two spaces before and the one after the name look for the command's own entry in the
        // list, not a mention of the word elsewhere.
        EXPECT_FALSE(tooltest::lineWith(all.out, std::string("  ") + command + " ").empty())
            << command << "\n"
            << all.out;
        const ProcessResult own = runRender({command, "--help"});
        EXPECT_EQ(own.exitCode, 0) << describe(own);
        EXPECT_TRUE(contains(own.out, std::string("Usage: vodrin-render ") + command)) << own.out;
    }
}

// An empty string means the plug-in is not there, which the tests below turn into a skip.
std::string filter() {
    const std::string path = tooltest::vodrinFilterPlugin();
    return tooltest::fileExists(path) ? path : "";
}

// The tilt: flat at the middle, lows lifted by about 5.9 dB at one end and cut
// by about 11.1 dB at the other, at 44100 Hz.
TEST(ToolsResponseVodrin, TiltAtItsEndsAndFlatInTheMiddle) {
    if (filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    // The order of the settings fixes the columns checked below: 0.5 is column 1, 0 is column 2
    // and 1 is column 3. The long length puts rows close together around 50 Hz.
    const ProcessResult r =
        runRender({"response", filter(), "-o", dir.file("p.png"), "--length", "65536", "--setting",
                   "EQ Gain=0.5", "--setting", "EQ Gain=0", "--setting", "EQ Gain=1", "--csv",
                   dir.file("p.csv")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.err, "latency 16 samples")) << r.err;
    const Csv csv = readCsv(dir.file("p.csv"));
    ASSERT_EQ(csv.header.size(), 4u);
    struct Case {
        size_t column;
        double hz;
        double db;
        double tolerance;
    };
    for (const Case& c :
         {Case{1, 1000.0, 0.0, 0.05}, Case{2, 50.0, 5.9, 0.1}, Case{3, 50.0, -11.1, 0.1}})
        EXPECT_NEAR(csv.at(c.hz, c.column), c.db, c.tolerance)
            << csv.header[c.column] << " at " << c.hz << " Hz";
    const tooltest::PngSummary png = tooltest::readPng(dir.file("p.png"));
    EXPECT_TRUE(png.readable);
    EXPECT_EQ(png.width, 960);
    EXPECT_EQ(png.height, 540);
}

// Without any --setting the defaults are measured: the flat middle.
TEST(ToolsResponseVodrin, DefaultsAreOneFlatCurve) {
    if (filter().empty()) GTEST_SKIP() << "vodrin-filter.so is not built";
    TempDir dir;
    const ProcessResult r =
        runRender({"response", filter(), "-o", dir.file("p.png"), "--csv", dir.file("p.csv")});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    const Csv csv = readCsv(dir.file("p.csv"));
    // Only the frequency and one curve: leaving out --setting still measures once, under the label
    // "defaults".
    ASSERT_EQ(csv.header.size(), 2u);
    EXPECT_EQ(csv.header[1], "\"defaults dB\"");
    EXPECT_NEAR(csv.at(1000.0, 1), 0.0, 0.05);
}

}  // namespace
