// SPDX-License-Identifier: ISC
// vodrin-render bench: the numbers it prints agree with each other, its
// set-up is the one asked for, and its mistakes are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;

namespace {

// 8000 Hz for 0.5 s in 100-frame blocks: 4000 frames in 40 blocks a repeat.
TEST(ToolsBench, PrintsRepeatsAndTheirMedian) {
    // A valued option is given in both spellings here, "--rate 8000" and "--block=100".
    const ProcessResult r =
        runRender({"bench", tooltest::fixturePlugin("good"), "--rate", "8000", "--block=100",
                   "--seconds", "0.5", "--repeats", "3", "--channels", "1"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.out, "bench: 8000 Hz, 100-frame blocks, noise into 1 of 2 input(s), 2 "
                                "output(s), single precision"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "each repeat: 4000 frames in 40 blocks")) << r.out;
    std::vector<double> repeats;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        int index = 0;
        double ns = 0.0, factor = 0.0;
        // Only a line on which all three fields convert is a repeat; the heading and the median
        // line give fewer and are passed over.
        if (std::sscanf(line.c_str(), "repeat %d: %lf ns per frame, realtime factor %lf", &index,
                        &ns, &factor) != 3)
            continue;
        EXPECT_EQ(index, static_cast<int>(repeats.size()) + 1);
        EXPECT_GT(ns, 0.0);
        // At 8000 Hz a frame lasts 125000 ns, so 1000 ns per frame must print a factor near 125.
        // Both numbers were rounded for printing, hence a margin of one percent plus 0.1.
        EXPECT_NEAR(factor, 1e9 / (ns * 8000.0), factor * 0.01 + 0.1) << line;
        repeats.push_back(ns);
    }
    ASSERT_EQ(repeats.size(), 3u) << r.out;
    double median = 0.0, low = 0.0, high = 0.0, factor = 0.0;
    int count = 0;
    // Without a "median:" line, lineWith answers "" and sscanf reports no fields, so this fails
    // before the zeros above are compared.
    ASSERT_EQ(
        std::sscanf(
            tooltest::lineWith(r.out, "median:").c_str(),
            "median: %lf ns per frame (min %lf, max %lf over %d repeats), realtime factor %lf",
            &median, &low, &high, &count, &factor),
        5)
        << r.out;
    // Sorted, the three values are minimum, median and maximum in that order; the size assertion
    // above keeps the indices in range.
    std::sort(repeats.begin(), repeats.end());
    EXPECT_NEAR(median, repeats[1], 0.006);
    EXPECT_NEAR(low, repeats[0], 0.006);
    EXPECT_NEAR(high, repeats[2], 0.006);
    EXPECT_EQ(count, 3);
}

TEST(ToolsBench, DoublePrecisionAndParametersByText) {
    // Neither rate nor block size is given, so the defaults show: 4410 frames in 0.1 s is 44100
    // Hz, and nine blocks agree with a size of 512, eight full ones (4096 frames) and a rest of
    // 314. The gain is given as display text, not as a number from 0 to 1.
    const ProcessResult r =
        runRender({"bench", tooltest::fixturePlugin("good"), "--double", "--seconds", "0.1",
                   "--repeats", "1", "--param", "Gain=25 dB"});
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    EXPECT_TRUE(contains(r.out, "noise into 2 of 2 input(s), 2 output(s), double precision"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "each repeat: 4410 frames in 9 blocks")) << r.out;
}

// Exit code 2 stands for a request that is wrong in itself or does not fit the plug-in's inputs
// and parameters; 1 is expected where the fixture cannot do the processing asked for.
TEST(ToolsBench, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const std::string good = tooltest::fixturePlugin("good");
    const std::vector<Case> cases = {
        {{"bench", good, "--channels", "3"}, 2, "--channels 3: the plug-in has 2 input(s)"},
        {{"bench", good, "--seconds", "0"}, 2, "--seconds expects a length"},
        {{"bench", good, "--repeats", "0"}, 2, "--repeats expects a whole number from 1"},
        {{"bench", good, "--block", "0"}, 2, "--block expects a whole number from 1"},
        {{"bench", good, "--save-chunk", "x"}, 2, "bench saves no chunk"},
        {{"bench", tooltest::fixturePlugin("accumulating"), "--double", "--seconds", "0.1"},
         1,
         "cannot process in double precision"},
        {{"bench", good, "--param", "Nope=1"}, 2, "unknown parameter \"Nope\""},
    };
    for (const Case& c : cases) {
        const ProcessResult r = runRender(c.arguments);
        // EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(r.exitCode, c.exitCode) << describe(r);
        EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << describe(r);
    }
}

TEST(ToolsBench, ExplainsItself) {
    // Help that was asked for is a success and goes to standard output, unlike the mistakes above,
    // whose messages go to standard error.
    const ProcessResult r = runRender({"bench", "--help"});
    EXPECT_EQ(r.exitCode, 0) << describe(r);
    for (const char* part : {"Usage: vodrin-render bench", "--rate", "--block", "--channels",
                             "--seconds", "--repeats", "realtime factor", "median"})
        EXPECT_TRUE(contains(r.out, part)) << part;
}

}  // namespace
