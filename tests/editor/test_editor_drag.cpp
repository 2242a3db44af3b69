// SPDX-License-Identifier: ISC
// The slider's drag rule without a window: pointer x positions in, values out.
#include <gtest/gtest.h>

#include <vector>

#include "QNSliderDrag.h"
#include "vstgui.h"

namespace {

using VSTGUI::kLButton;
using VSTGUI::kShift;

struct SliderStep {
    long x;
    long buttons;
};

// A 200-pixel bitmap with a travel of 0.8: travel 160, margin 20, at left 0.
struct SliderPathCase {
    const char* name;
    float start;
    std::vector<SliderStep> path;
    float expected;  // after the last step, before the control clamps it
};

class EditorSliderDragRule : public ::testing::TestWithParam<SliderPathCase> {};

TEST_P(EditorSliderDragRule, PutsTheValueUnderThePointerOrAQuarterAsFarWithShift) {
    const SliderPathCase& c = GetParam();
    QNSliderDrag drag(0, 20.0, 160.0, c.start);
    float value = c.start;
    for (const SliderStep& step : c.path) value = drag.moveTo(step.x, step.buttons);
    EXPECT_FLOAT_EQ(value, c.expected);
}

const long L = kLButton;
const long LS = kLButton | kShift;

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorSliderDragRule,
    ::testing::Values(
        SliderPathCase{"StartOfTravel", 0.5f, {{20, L}}, 0.0f},
        SliderPathCase{"Middle", 0.0f, {{100, L}}, 0.5f},
        SliderPathCase{"EndOfTravel", 0.0f, {{180, L}}, 1.0f},
        SliderPathCase{"PastTheEnd", 0.0f, {{190, L}}, 1.0625f},
        // The handle of 0.5 sits at 100: 40 pixels on with Shift move 10.
        SliderPathCase{"ShiftFromTheClick", 0.5f, {{100, LS}, {140, LS}}, 0.5625f},
        SliderPathCase{
            "ShiftReleasedJumpsUnderThePointer", 0.5f, {{100, LS}, {140, LS}, {140, L}}, 0.75f},
        // Shift measures from the last point reached without it.
        SliderPathCase{
            "ShiftReanchorsWhereThePlainDragEnded", 0.5f, {{120, L}, {160, LS}}, 0.6875f},
        SliderPathCase{
            "ShiftBackAndForthStaysAnchored", 0.5f, {{120, L}, {160, LS}, {120, LS}}, 0.625f}),
    [](const ::testing::TestParamInfo<SliderPathCase>& info) {
        return std::string(info.param.name);
    });

TEST(EditorSliderDragRule, TheAnchorIsTheHandlesWholePixel) {
    // 0.3 of 160 is 48: the handle at 20 + 48 = 68 from a left edge of 10.
    QNSliderDrag drag(10, 20.0, 160.0, 0.3f);
    EXPECT_EQ(drag.getAnchor(), 78.0);
}

}  // namespace
