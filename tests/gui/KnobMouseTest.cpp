// SPDX-License-Identifier: ISC
// CKnob driven by scripted pointer paths: linear, circular and relative
// circular dragging, fine steps, reset to default, wheel and keys.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// Drives a 40 x 40 knob in an offscreen frame through scripted pointer states and checks where its
// value lands. A test sets the travel, the knob mode and the starting value, fills the script, and
// only then presses, because the press takes its position from the script and the knob reads the
// rest of it while dragging. Results are read from three places: the knob's value, the listener's
// calls and the editor's begin and end events. Wheel and key tests skip the script and call the
// knob directly.
const CPoint kCentre(20, 20);

struct GuiKnobFixture : OffscreenFrameFixture {
    // Belongs to the frame once added, so the base TearDown, which forgets the frame, disposes of
    // it too. Its tag is 7, the number the gesture test looks for.
    CKnob* knob = nullptr;

    void SetUp() override {
        OffscreenFrameFixture::SetUp();
        knob = new CKnob(CRect(0, 0, 40, 40), &listener, 7, nullptr, nullptr);
        frame->addView(knob);
        frame->draw();  // drawn once, so only real changes count as dirty
    }
    // Presses at the first state of the script and lets the knob run its loop.
    void press(long buttons) {
        CPoint where = pointer.current().where;
        // The context is built on the frame, as the knob may draw while its loop runs.
        CDrawContext context(frame, nullptr, nullptr);
        knob->mouse(&context, where, buttons);
    }
};

// Two drag segments from the centre: to `middle` with `first` buttons, then on
// to `end` with `second` buttons, then release.
struct LinearCase {
    const char* name;
    float start;
    CPoint middle;
    CPoint end;
    long first;
    long second;
    float expected;
};

class GuiLinearDrag : public GuiKnobFixture, public ::testing::WithParamInterface<LinearCase> {};

}  // namespace

TEST_P(GuiLinearDrag, MovesTheValueByPixelsRightAndUp) {
    const LinearCase& c = GetParam();
    editor.setKnobMode(kLinearMode);
    knob->setValue(c.start);
    // Ten steps per segment: the first 50 pixels of Right100 arrive as moves of 5.
    pointer.addDrag(kCentre, c.middle, 10, c.first).addDrag(c.middle, c.end, 10, c.second);
    press(c.first);
    // Right and up add together, and y shrinks upwards: Right50Up50 covers 50 + 50 pixels, so 0.2
    // + 100 / 200 = 0.7. ShiftThroughout gives 0.2 + 100 / 800 = 0.325. ShiftHalfway gives 0.2 +
    // 0.275 + 0.05625 = 0.53125.
    EXPECT_NEAR(knob->getValue(), c.expected, 1e-5);
    // The final value alone would not show an overshoot on the way. Down400 asks for twice the
    // whole range, and each value reported during it must stay within 0 and 1.
    for (const ListenerCall& call : listener.calls) {
        EXPECT_GE(call.value, 0.f);
        EXPECT_LE(call.value, 1.f);
    }
}

// The whole range takes 200 pixels, 800 with Shift. When Shift changes
// mid-drag the value carries on from where it is; the step during which it
// changed (5 pixels here) still counts at the old rate.
INSTANTIATE_TEST_SUITE_P(
    GuiCases, GuiLinearDrag,
    ::testing::Values(
        LinearCase{"Right100", 0.2f, CPoint(70, 20), CPoint(120, 20), kLButton, kLButton, 0.7f},
        LinearCase{"Right50Up50", 0.2f, CPoint(45, -5), CPoint(70, -30), kLButton, kLButton, 0.7f},
        LinearCase{"Left40", 0.5f, CPoint(0, 20), CPoint(-20, 20), kLButton, kLButton, 0.3f},
        LinearCase{"ShiftThroughout", 0.2f, CPoint(70, 20), CPoint(120, 20), kLButton | kShift,
                   kLButton | kShift, 0.325f},
        LinearCase{"ShiftHalfway", 0.2f, CPoint(70, 20), CPoint(120, 20), kLButton,
                   kLButton | kShift, 0.2f + 55.f / 200.f + 45.f / 800.f},
        LinearCase{"Down400StopsAtZero", 0.5f, CPoint(20, 220), CPoint(20, 420), kLButton, kLButton,
                   0.f},
        LinearCase{"Up400StopsAtOne", 0.5f, CPoint(20, -180), CPoint(20, -380), kLButton, kLButton,
                   1.f}),
    [](const ::testing::TestParamInfo<LinearCase>& info) { return std::string(info.param.name); });

namespace {

// A 300-degree travel from the lower left (240 degrees) clockwise over the top.
void setTravel300(CKnob* knob) {
    // Angles are in radians and grow counter-clockwise, so the negative range runs clockwise. The
    // travel ends at 240 - 300 = -60 degrees, the lower right, which leaves a gap of 60 degrees
    // around the bottom.
    knob->setStartAngle(static_cast<float>(4.0 * M_PI / 3.0));
    knob->setRangeAngle(static_cast<float>(-5.0 * M_PI / 3.0));
}

struct AngleCase {
    CPoint point;  // relative to the knob's top-left corner
    float value;
};

class GuiKnobAngles : public GuiKnobFixture, public ::testing::WithParamInterface<AngleCase> {};

}  // namespace

TEST_P(GuiKnobAngles, ValueFromPointFollowsTheTravel) {
    setTravel300(knob);
    CPoint p = GetParam().point;
    // Whole pixels miss the exact angles slightly: (10, 37) lies at about 239.5 degrees, or a
    // value of about 0.002, and the tolerance absorbs that.
    EXPECT_NEAR(knob->valueFromPoint(p), GetParam().value, 0.01);
}

// Top: 150 of 300 degrees; right: 240; left: 60; lower left: the start. Just
// right of the bottom lies in the gap nearer the end, just left nearer the start.
INSTANTIATE_TEST_SUITE_P(
    GuiPoints, GuiKnobAngles,
    ::testing::Values(AngleCase{CPoint(20, 0), 0.5f}, AngleCase{CPoint(40, 20), 0.8f},
                      AngleCase{CPoint(0, 20), 0.2f}, AngleCase{CPoint(10, 37), 0.0f},
                      AngleCase{CPoint(30, 37), 1.0f}, AngleCase{CPoint(22, 40), 1.0f},
                      AngleCase{CPoint(18, 40), 0.0f}));

TEST_F(GuiKnobFixture, ValueToPointLiesOnTheHandleCircleAtTheValuesAngle) {
    setTravel300(knob);
    for (float v : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        SCOPED_TRACE(v);
        knob->setValue(v);
        CPoint p;
        knob->valueToPoint(p);
        double radius = std::hypot(p.h - 20.0, p.v - 20.0);
        // The handle circle is the knob's half width of 20 less the inset; a point rounded to
        // whole pixels can be off by up to about one.
        EXPECT_NEAR(radius, 20.0 - knob->getInsetValue(), 1.0);
        // Going back from the rounded point costs precision: one pixel at a radius near 20 is
        // about 3 degrees, or 0.01 of the travel.
        EXPECT_NEAR(knob->valueFromPoint(p), v, 0.03);
    }
    knob->setValue(0.5f);
    CPoint top;
    knob->valueToPoint(top);
    // At 0.5 the angle is 240 - 150 = 90 degrees, straight up, so the point can be compared
    // exactly.
    EXPECT_EQ(top, CPoint(20, knob->getInsetValue()));
}

TEST_F(GuiKnobFixture, CircularModeJumpsToThePointerAngle) {
    setTravel300(knob);
    knob->setValue(0.1f);
    // No mode is set in this test, so it also relies on the editor's default being circular.
    pointer.add(CPoint(20, 0), kLButton).add(CPoint(40, 20), kLButton);
    press(kLButton);
    // Guards the index below. The first call comes from the press itself, which already jumps from
    // 0.1 to the top's 0.5 before the pointer moves.
    ASSERT_GE(listener.calls.size(), 2u);
    EXPECT_NEAR(listener.calls[0].value, 0.5f, 0.01);
    EXPECT_NEAR(knob->getValue(), 0.8f, 0.01);
}

TEST_F(GuiKnobFixture, RelativeCircularModeMovesFromTheStartingValue) {
    setTravel300(knob);
    editor.setKnobMode(kRelativCircularMode);
    knob->setValue(0.3f);
    pointer.add(CPoint(20, 0), kLButton).addDrag(CPoint(20, 0), CPoint(40, 20), 4, kLButton);
    press(kLButton);
    // Only the change of angle counts: the press at the top stands for 0.5 and the end for 0.8, so
    // 0.3 is added to the start, giving 0.6. Absolute tracking would end at 0.8.
    EXPECT_NEAR(knob->getValue(), 0.3f + (0.8f - 0.5f), 0.01);
}

TEST_F(GuiKnobFixture, AltSwitchesLinearModeToCircularAndBack) {
    setTravel300(knob);
    editor.setKnobMode(kLinearMode);
    knob->setValue(0.1f);
    pointer.add(CPoint(20, 0), kLButton | kAlt);
    press(kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01);  // circular: the top is the middle

    editor.setKnobMode(kCircularMode);
    // A fresh script replaces the used one. The press helper takes its position from the fixture's
    // pointer, so the knob is called directly here.
    ScriptedPointer drag;
    drag.addDrag(kCentre, CPoint(60, 20), 4, kLButton | kAlt);
    frame->setPointerSource(&drag);
    knob->setValue(0.1f);
    CPoint where = kCentre;
    CDrawContext context(frame, nullptr, nullptr);
    knob->mouse(&context, where, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.1f + 40.f / 200.f, 1e-5);  // linear
}

TEST_F(GuiKnobFixture, ADragIsOneEditGestureWithTheKnobAsFocus) {
    editor.setKnobMode(kLinearMode);
    pointer.addDrag(kCentre, CPoint(60, 20), 4, kLButton);
    press(kLButton);
    ASSERT_EQ(editor.events.size(), 2u);
    EXPECT_EQ(editor.events[0], "begin 7");
    EXPECT_EQ(editor.events[1], "end 7");
    // The focus is sampled inside beginEdit, so the knob must have become the focus view before
    // the gesture starts.
    EXPECT_EQ(editor.focusAtBegin[0], 7);
    EXPECT_EQ(listener.calls.size(), 4u);  // one per pointer move
}

// A starting value and the number of listener calls the reset should cause: 0.6 moves to 0.25 and
// reports once, while 0.25 is already there and reports nothing.
struct DefaultCase {
    float value;
    size_t calls;
};

class GuiControlClickResets : public GuiKnobFixture,
                              public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(GuiControlClickResets, ToTheDefaultTellingTheListenerOnlyOfAChange) {
    knob->setDefaultValue(0.25f);
    knob->setValue(GetParam().value);
    pointer.add(kCentre, kLButton | kControl);
    press(kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(listener.calls.size(), GetParam().calls);
    // The gesture is still opened and closed when the value did not change.
    EXPECT_EQ(editor.events.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(GuiValues, GuiControlClickResets,
                         ::testing::Values(DefaultCase{0.6f, 1u}, DefaultCase{0.25f, 0u}));

TEST_F(GuiKnobFixture, AClickTheListenerClaimsOrWithoutTheLeftButtonDoesNothing) {
    knob->setValue(0.4f);
    // A nonzero answer claims the click: the knob must then stop before it opens a gesture or
    // moves, although the script holds a drag of 70 pixels.
    listener.modifierAnswer = 1;
    pointer.addDrag(kCentre, CPoint(90, 20), 4, kLButton);
    press(kLButton);
    ASSERT_EQ(listener.modifierClicks.size(), 1u);
    EXPECT_EQ(listener.modifierClicks[0], kLButton);
    // Cleared so that the second press can only be turned down because of its button.
    listener.modifierAnswer = 0;
    press(kRButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.4f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editor.events.empty());
}

TEST_F(GuiKnobFixture, UnknownButtonsAreReadFromThePointer) {
    editor.setKnobMode(kLinearMode);
    knob->setValue(0.f);
    pointer.addDrag(kCentre, CPoint(40, 20), 2, kLButton);
    // -1 stands for buttons not known to the caller; the script supplies the left button, and 20
    // of 200 pixels give 0.1.
    press(-1);
    EXPECT_NEAR(knob->getValue(), 0.1f, 1e-5);
}

TEST_F(GuiKnobFixture, TheWheelStepsAndClampsAndIsRefusedWhenTheMouseIsOff) {
    knob->setValue(0.5f);
    CDrawContext context(frame, nullptr, nullptr);
    EXPECT_TRUE(knob->onWheel(&context, kCentre, 1.f));
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    // Each wheel unit is worth 0.1, so ten more would reach 1.6. The value stops at 1 and the
    // wheel still counts as handled.
    EXPECT_TRUE(knob->onWheel(&context, kCentre, 10.f));
    EXPECT_FLOAT_EQ(knob->getValue(), 1.f);
    knob->setMouseEnabled(false);
    EXPECT_FALSE(knob->onWheel(&context, kCentre, -1.f));
    EXPECT_FLOAT_EQ(knob->getValue(), 1.f);
}

TEST_F(GuiKnobFixture, ArrowKeysStepTheValue) {
    knob->setValue(0.5f);
    VstKeyCode up{};
    up.virt = kVirtualKeyUp;
    EXPECT_EQ(knob->onKeyDown(up), 1);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    // Shift makes the step ten times finer: 0.6 - 0.01 = 0.59.
    VstKeyCode fineDown{};
    fineDown.virt = kVirtualKeyDown;
    fineDown.modifier = kKeyModifierShift;
    EXPECT_EQ(knob->onKeyDown(fineDown), 1);
    EXPECT_NEAR(knob->getValue(), 0.59f, 1e-6);
    VstKeyCode letter{};
    letter.character = 'x';
    // -1 reports the key as unused, in contrast to the 1 returned for the arrows.
    EXPECT_EQ(knob->onKeyDown(letter), -1);
}
