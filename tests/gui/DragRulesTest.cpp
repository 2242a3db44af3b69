// SPDX-License-Identifier: ISC
// The knobs' drag rules without a window: pointer paths in, values out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CConstants.h"
#include "KnobDrag.h"

using namespace VSTGUI;

namespace {

struct PathStep {
    CPoint where;
    long buttons;
};

struct LinearPathCase {
    const char* name;
    float start;
    float range;
    float zoom;
    std::vector<PathStep> path;  // the first step is the click
    float expected;              // the value after the last step
};

class GuiLinearDragRule : public ::testing::TestWithParam<LinearPathCase> {};

TEST_P(GuiLinearDragRule, MovesByPixelsRightAndUpAtTheRateShiftSets) {
    const LinearPathCase& c = GetParam();
    LinearKnobDrag drag(c.start, c.range, c.path.front().where, c.path.front().buttons, c.zoom);
    float value = c.start;
    for (const PathStep& step : c.path) value = drag.moveTo(step.where, step.buttons);
    EXPECT_NEAR(value, c.expected, 1e-6f);
}

const long L = kLButton;
const long LS = kLButton | kShift;

INSTANTIATE_TEST_SUITE_P(
    Gui, GuiLinearDragRule,
    ::testing::Values(
        // 200 pixels cover the range; 800 with Shift.
        LinearPathCase{"HundredRight", 0.5f, 1.f, 1.f, {{{20, 20}, L}, {{120, 20}, L}}, 1.0f},
        LinearPathCase{"FiftyRightFiftyUp", 0.f, 1.f, 1.f, {{{20, 20}, L}, {{70, -30}, L}}, 0.5f},
        LinearPathCase{"DownIsLess", 0.5f, 1.f, 1.f, {{{20, 20}, L}, {{20, 60}, L}}, 0.3f},
        LinearPathCase{"NotClampedHere", 0.5f, 1.f, 1.f, {{{20, 20}, L}, {{20, 420}, L}}, -1.5f},
        LinearPathCase{
            "FineFromTheClick", 0.f, 1.f, 1.f, {{{20, 20}, LS}, {{120, 20}, LS}}, 0.125f},
        // Shift pressed after 40 pixels: 0.2 so far, then 40 more at a quarter.
        LinearPathCase{"ShiftPressedHalfway",
                       0.5f,
                       1.f,
                       1.f,
                       {{{20, 20}, L}, {{60, 20}, L}, {{60, 20}, LS}, {{100, 20}, LS}},
                       0.75f},
        LinearPathCase{"ShiftReleasedHalfway",
                       0.5f,
                       1.f,
                       1.f,
                       {{{20, 20}, LS}, {{60, 20}, LS}, {{60, 20}, L}, {{100, 20}, L}},
                       0.75f},
        // Moving back over the re-anchoring point returns to the value there.
        LinearPathCase{
            "BackToTheShiftPoint",
            0.5f,
            1.f,
            1.f,
            {{{20, 20}, L}, {{60, 20}, L}, {{60, 20}, LS}, {{100, 20}, LS}, {{60, 20}, LS}},
            0.7f},
        LinearPathCase{"WiderRange", 0.f, 2.f, 1.f, {{{0, 0}, L}, {{100, 0}, L}}, 1.0f},
        LinearPathCase{"ZoomHalvesTheRate", 0.f, 1.f, 2.f, {{{0, 0}, L}, {{100, 0}, L}}, 0.25f},
        LinearPathCase{"NoZoomIsOne", 0.f, 1.f, 0.f, {{{0, 0}, L}, {{100, 0}, L}}, 0.5f}),
    [](const ::testing::TestParamInfo<LinearPathCase>& info) {
        return std::string(info.param.name);
    });

// A 56 x 57 knob with the framework's 300 degree travel centred on the top
// (start 240 degrees, turning clockwise by 300).
float valueAt(const CPoint& p) {
    const float start = static_cast<float>(4.0 * M_PI / 3.0);
    const float range = static_cast<float>(-5.0 * M_PI / 3.0);
    return knobValueAtPoint(p, 56, 57, start, range, 0.f, 1.f);
}

const CPoint TOP(28, 0);
const CPoint RIGHT(56, 28);
const CPoint LEFT(0, 28);
const CPoint RIGHT_OF_BOTTOM(35, 56);  // in the gap, nearer the maximum end
const CPoint LEFT_OF_BOTTOM(21, 56);   // in the gap, nearer the minimum end

TEST(GuiKnobGeometry, PointsMapToTheirShareOfTheTravel) {
    EXPECT_NEAR(valueAt(TOP), 0.5f, 0.01f);
    EXPECT_NEAR(valueAt(RIGHT), 0.8f, 0.01f);
    EXPECT_NEAR(valueAt(LEFT), 0.2f, 0.01f);
    EXPECT_EQ(valueAt(RIGHT_OF_BOTTOM), 1.0f);
    EXPECT_EQ(valueAt(LEFT_OF_BOTTOM), 0.0f);
}

struct CircularPathCase {
    const char* name;
    std::vector<CPoint> path;     // the first point is the click
    std::vector<float> expected;  // the value after each later point
};

class GuiCircularDragRule : public ::testing::TestWithParam<CircularPathCase> {};

TEST_P(GuiCircularDragRule, FollowsTheAngleAndHoldsTheEndAcrossTheGap) {
    const CircularPathCase& c = GetParam();
    ASSERT_EQ(c.path.size(), c.expected.size() + 1);
    CircularKnobDrag drag(valueAt(c.path.front()), 0.f, 1.f);
    std::vector<float> values;
    for (size_t i = 1; i < c.path.size(); ++i) values.push_back(drag.moveTo(valueAt(c.path[i])));
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 0.01f) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Gui, GuiCircularDragRule,
    ::testing::Values(
        CircularPathCase{"FollowsTheAngle", {LEFT, TOP, RIGHT}, {0.5f, 0.8f}},
        // Over the gap from the maximum end: held at 1 until back in the travel.
        CircularPathCase{"HoldsTheMaximum",
                         {RIGHT, RIGHT_OF_BOTTOM, LEFT_OF_BOTTOM, LEFT, RIGHT},
                         {1.0f, 1.0f, 1.0f, 0.8f}},
        CircularPathCase{"HoldsTheMinimum",
                         {LEFT, LEFT_OF_BOTTOM, RIGHT_OF_BOTTOM, RIGHT, LEFT},
                         {0.0f, 0.0f, 0.0f, 0.2f}},
        // A click in the gap starts at the nearer end.
        CircularPathCase{"StartsInTheGap", {RIGHT_OF_BOTTOM, LEFT_OF_BOTTOM, RIGHT}, {1.0f, 0.8f}}),
    [](const ::testing::TestParamInfo<CircularPathCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
