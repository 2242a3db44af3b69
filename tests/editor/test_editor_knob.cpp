// SPDX-License-Identifier: ISC
// The film-strip knob: picture selection, linear and circular drags, the
// knob modes, Control-click to the default and the wheel.
#include <cmath>

#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// These tests put the knob at a known value, replay a scripted pointer path or wheel step, and
// check the resulting value and the automation the effect received. The script holds one pointer
// state per entry, with its position and buttons, and a state without buttons ends a drag. The
// tests that drag set the knob mode first when the result depends on it, because the mode decides
// whether distance or angle sets the value. Picture selection is checked on the rendered frame
// instead.
class KnobTest : public EditorTest {
protected:
    // Draws the frame so that controls count as clean at their current values.
    void settle() { editor.getFrame()->draw(nullptr); }
    // The draw after setValue is needed so the change made here is not still pending as dirty when
    // the gesture under test begins.
    void setKnob(float value) {
        editor.knob->setValue(value);
        settle();
    }
    // Counts value reports only, leaving out the begin, touch, release and end callbacks around
    // them.
    int32_t automations() const {
        return static_cast<int32_t>(effect.callbacksWithCode(CALLBACK_AUTOMATE).size());
    }
    const CPoint centre = centreOf(KNOB_RECT);
};

TEST_F(KnobTest, ValueShowsTheNearestPicture) {
    struct Case {
        float value;
        bool inverse;
        int32_t picture;
    };
    // 61 pictures: the integer part of 60 * value + 0.5.
    const Case cases[] = {{0.5f, false, 30}, {0.99f, false, 59}, {1.0f, false, 60},
                          {0.0f, false, 0},  {0.2f, false, 12},  {0.0f, true, 60},
                          {1.0f, true, 0},   {0.99f, true, 1},   {0.5f, true, 30}};
    for (const Case& c : cases) {
        // Inversion mirrors the strip. For 0.99 the plain index is 59.4 + 0.5 = 59.9, cut to 59,
        // and the inverted one is 60 - 59 = 1.
        editor.knob->setInverseBitmap(c.inverse);
        editor.knob->setValue(c.value);
        const FrameImage image = render();
        EXPECT_EQ(pictureIndexAt(image, centre.h, centre.v), c.picture)
            << "value " << c.value << " inverse " << c.inverse;
        // The picture fills the whole knob.
        EXPECT_EQ(pictureIndexAt(image, KNOB_RECT.left, KNOB_RECT.top), c.picture);
        EXPECT_EQ(pictureIndexAt(image, KNOB_RECT.right - 1, KNOB_RECT.bottom - 1), c.picture);
    }
}

TEST_F(KnobTest, DrawingLeavesTheKnobClean) {
    editor.knob->setValue(0.7f);
    // Setting a new value has to mark the knob dirty. Without this check the clean state below
    // would prove nothing.
    EXPECT_TRUE(editor.knob->isDirty());
    settle();
    EXPECT_FALSE(editor.knob->isDirty());
}

TEST_F(KnobTest, DefaultTravelIs300DegreesWithTheGapAtTheBottom) {
    const double pi = std::acos(-1.0);
    // The travel starts at 240 degrees, at the lower left, and the negative range runs 300 degrees
    // clockwise to -60 degrees, at the lower right. The 60 degrees left over are centred on the
    // bottom.
    EXPECT_NEAR(editor.knob->getStartAngle(), 4.0 * pi / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(editor.knob->getRangeAngle(), -5.2359877f);
    // The start angle follows from the rotation so that the gap stays centred at the bottom: half
    // of 180 plus the rotation. For 300 degrees that gives 240, and for the 180 set here it gives
    // 180.
    editor.knob->setRotationAngle(static_cast<float>(pi));
    EXPECT_NEAR(editor.knob->getStartAngle(), pi, 1e-6);
    EXPECT_NEAR(editor.knob->getRangeAngle(), -pi, 1e-6);
}

TEST_F(KnobTest, LinearDragsMoveByPixelsRightAndUp) {
    struct Case {
        const char* name;
        float start;
        long dx, dy;
        long buttons;
        float expected;
    };
    // 200 pixels for the whole range, 800 with Shift.
    const Case cases[] = {
        {"100 right", 0.2f, 100, 0, kLButton, 0.7f},
        {"50 right 50 up", 0.2f, 50, -50, kLButton, 0.7f},
        {"100 right with Shift", 0.2f, 100, 0, kLButton | kShift, 0.325f},
        {"40 left", 0.5f, -40, 0, kLButton, 0.3f},
        {"400 down ends at 0", 0.5f, 0, 400, kLButton, 0.0f},
        {"far right ends at 1", 0.9f, 100, 0, kLButton, 1.0f},
    };
    // Right and up add together, and up is a negative dy, so 50 right and 50 up count as 100
    // pixels: 0.2 + 100 / 200 = 0.7. With Shift the same distance gives 100 / 800 = 0.125. Moving
    // 400 down from 0.5 would end at -1.5 and is held at 0.
    editor.setKnobMode(kLinearMode);
    for (const Case& c : cases) {
        setKnob(c.start);
        drag(centre, CPoint(centre.h + c.dx, centre.v + c.dy), 10, c.buttons);
        EXPECT_NEAR(editor.knob->getValue(), c.expected, 1e-5) << c.name;
        // The effect must hold the same value as the knob, including where the value was clamped.
        EXPECT_NEAR(effect.getParameter(0), c.expected, 1e-5) << c.name;
    }
}

TEST_F(KnobTest, ShiftDuringALinearDragKeepsTheValueContinuous) {
    editor.setKnobMode(kLinearMode);
    setKnob(0.2f);
    // 41 pixels plain, then 80 with Shift, then 39 plain again.
    ScriptedPointer& path = script();
    path.addDrag(centre, CPoint(centre.h + 41, centre.v), 41, kLButton);
    // Each stretch includes its own first point, so this one starts a pixel after the last to
    // avoid repeating a point. The step from 41 to 42 is already seen with Shift and counts at the
    // slow rate, which makes 80 slow pixels up to 121.
    path.addDrag(CPoint(centre.h + 42, centre.v), CPoint(centre.h + 121, centre.v), 79,
                 kLButton | kShift);
    path.addDrag(CPoint(centre.h + 122, centre.v), CPoint(centre.h + 160, centre.v), 38, kLButton);
    path.add(CPoint(centre.h + 160, centre.v), 0);
    click(centre);

    // The rate changes at the first point seen with the new buttons.
    const float expected = 0.2f + 41.0f / 200.0f + 80.0f / 800.0f + 39.0f / 200.0f;
    // The parts are 0.205, 0.1 and 0.195, so the knob goes from 0.2 to 0.7.
    EXPECT_NEAR(editor.knob->getValue(), expected, 1e-5);
    // No step between successive reports is larger than a plain pixel's.
    float previous = 0.2f;
    for (const RecordedCallback& c : effect.callbacksWithCode(CALLBACK_AUTOMATE)) {
        // A plain pixel is worth 0.005. Recomputing the whole distance at the new rate when Shift
        // is released would show up here as a larger jump.
        EXPECT_LE(c.value - previous, 1.0f / 200.0f + 1e-6f);
        previous = c.value;
    }
}

TEST_F(KnobTest, CircularClickAtTheTopSetsTheMiddle) {
    editor.setKnobMode(kCircularMode);
    setKnob(0.1f);
    // This point is straight above the centre, at 90 degrees. That is 150 of the 300 degrees from
    // the start at 240, hence 0.5.
    const CPoint top(centre.h, KNOB_RECT.top + 2);
    script().add(top, kLButton).add(top, 0);
    click(top);
    EXPECT_NEAR(editor.knob->getValue(), 0.5f, 1e-4);
}

TEST_F(KnobTest, CircularDragAcrossTheGapHoldsTheEnd) {
    struct Case {
        const char* name;
        CPoint path[4];
        float held;
    };
    // Points relative to the knob's centre (radius 20): the gap spans the
    // bottom 60 degrees; the last point lies inside the travel on the far side.
    const Case cases[] = {
        {"from the maximum end", {{10, 17}, {0, 19}, {-10, 17}, {-18, 0}}, 1.0f},
        {"from the minimum end", {{-10, 17}, {0, 19}, {10, 17}, {18, 0}}, 0.0f},
    };
    // The point (10, 17) is at about -59.5 degrees, just inside the maximum end, with a value near
    // 0.998. The last point of that path, (-18, 0), is at 180 degrees and would give 0.2 by its
    // angle alone. The value must hold at 1 instead of jumping there. The second path is the
    // mirror image.
    editor.setKnobMode(kCircularMode);
    for (const Case& c : cases) {
        effect.callbacks.clear();
        setKnob(0.5f);
        ScriptedPointer& path = script();
        for (const CPoint& p : c.path) path.add(CPoint(centre.h + p.h, centre.v + p.v), kLButton);
        // The release repeats the last position, so it adds no movement of its own.
        const CPoint last(centre.h + c.path[3].h, centre.v + c.path[3].v);
        path.add(last, 0);
        click(CPoint(centre.h + c.path[0].h, centre.v + c.path[0].v));
        // The tight tolerance demands the exact end. Staying at the 0.998 of the first point would
        // not pass.
        EXPECT_NEAR(editor.knob->getValue(), c.held, 1e-6) << c.name;
        // Every reported value stayed at the end it started near.
        for (const RecordedCallback& r : effect.callbacksWithCode(CALLBACK_AUTOMATE)) {
            // The 0.1 leaves room for the first report near the end but rejects a jump to 0.2 or
            // 0.8 on the far side.
            EXPECT_NEAR(r.value, c.held, 0.1f) << c.name;
        }
    }
}

TEST_F(KnobTest, CircularDragResumesOnceBackInsideTheTravel) {
    editor.setKnobMode(kCircularMode);
    setKnob(0.5f);
    // From the maximum end across the gap, then back round to the right (angle 0).
    const CPoint points[] = {{10, 17}, {-10, 17}, {18, 0}};
    // The middle point lies beyond the gap, near the minimum end, so the knob is being held at 1
    // when the pointer arrives at angle 0. From there the value must follow the pointer again.
    ScriptedPointer& path = script();
    for (const CPoint& p : points) path.add(CPoint(centre.h + p.h, centre.v + p.v), kLButton);
    path.add(CPoint(centre.h + 18, centre.v), 0);
    click(CPoint(centre.h + 10, centre.v + 17));
    // Angle 0 lies 240 of the 300 degrees along the travel.
    EXPECT_NEAR(editor.knob->getValue(), 0.8f, 1e-4);
}

TEST_F(KnobTest, KnobModeAndAltChooseTheDrag) {
    struct Case {
        long mode;
        long buttons;
        bool linear;
    };
    // Alt swaps the drag for the other kind in each mode. The relative circular mode behaves like
    // the circular one here, so a click jumps to the pointer's angle.
    const Case cases[] = {
        {kLinearMode, kLButton, true},           {kLinearMode, kLButton | kAlt, false},
        {kCircularMode, kLButton, false},        {kCircularMode, kLButton | kAlt, true},
        {kRelativCircularMode, kLButton, false}, {kRelativCircularMode, kLButton | kAlt, true},
    };
    // A click at the top without moving: linear keeps the value, circular jumps to 0.5.
    const CPoint top(centre.h, KNOB_RECT.top + 2);
    for (const Case& c : cases) {
        editor.setKnobMode(static_cast<int>(c.mode));
        setKnob(0.2f);
        script().add(top, c.buttons).add(top, 0);
        click(top);
        EXPECT_NEAR(editor.knob->getValue(), c.linear ? 0.2f : 0.5f, 1e-4)
            << "mode " << c.mode << " buttons " << c.buttons;
    }
}

TEST_F(KnobTest, ControlClickResetsToTheDefaultAndReportsOnlyAChange) {
    struct Case {
        float start;
        int32_t reports;
    };
    // From 0.9 the reset changes the value and is reported once. From the default itself nothing
    // changes, so nothing is reported.
    for (const Case c : {Case{0.9f, 1}, Case{TestEffect::DEFAULTS[0], 0}}) {
        effect.callbacks.clear();
        setKnob(c.start);
        // The release is scripted but must stay unread. A drag loop after the reset would use it
        // up, and the count of remaining states would drop to 0.
        script().add(centre, kLButton | kControl).add(centre, 0);
        click(centre);
        EXPECT_FLOAT_EQ(editor.knob->getValue(), TestEffect::DEFAULTS[0]);
        EXPECT_EQ(automations(), c.reports) << "from " << c.start;
        // No drag followed the reset.
        EXPECT_EQ(pointer.remaining(), 1u);
    }
}

TEST_F(KnobTest, WheelStepsTheValueAndAnswersWhetherItTookTheWheel) {
    struct Case {
        const char* name;
        float start;
        float distance;
        long buttons;
        bool wheelEnabled;
        bool mouseEnabled;
        bool answer;
        float expected;
        int32_t reports;
    };
    // One wheel unit moves the value by 0.035, and with Shift by a quarter of that, 0.00875. At
    // 0.99 a step would reach 1.025 and is held at 1. A knob already at its end still answers
    // true, because it took the wheel, but reports nothing. A disabled one answers false.
    const Case cases[] = {
        {"one unit", 0.5f, 1.0f, 0, true, true, true, 0.535f, 1},
        {"one unit with Shift", 0.5f, 1.0f, kShift, true, true, true, 0.50875f, 1},
        {"two units down", 0.5f, -2.0f, 0, true, true, true, 0.43f, 1},
        {"clamped at the top", 0.99f, 1.0f, 0, true, true, true, 1.0f, 1},
        {"at the top already", 1.0f, 1.0f, 0, true, true, true, 1.0f, 0},
        {"at the bottom already", 0.0f, -1.0f, 0, true, true, true, 0.0f, 0},
        {"wheel disabled", 0.5f, 1.0f, 0, false, true, false, 0.5f, 0},
        {"mouse disabled", 0.5f, 1.0f, 0, true, false, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        effect.callbacks.clear();
        editor.knob->setWheelEnabled(c.wheelEnabled);
        editor.knob->setMouseEnabled(c.mouseEnabled);
        setKnob(c.start);
        // onWheel receives only the distance, so the position and the modifier keys have to come
        // from the scripted pointer.
        script().add(centre, c.buttons);
        EXPECT_EQ(editor.onWheel(c.distance), c.answer) << c.name;
        EXPECT_NEAR(editor.knob->getValue(), c.expected, 1e-6) << c.name;
        EXPECT_EQ(automations(), c.reports) << c.name;
        // A reported step must be a complete edit, with begin first and end last. Cases without a
        // report leave the record possibly empty, where front and back must not be called.
        if (c.reports > 0) {
            EXPECT_EQ(effect.callbacks.front().code, CALLBACK_BEGIN_EDIT) << c.name;
            EXPECT_EQ(effect.callbacks.back().code, CALLBACK_END_EDIT) << c.name;
        }
    }
}

TEST_F(KnobTest, DisabledKnobIgnoresClicks) {
    editor.knob->setMouseEnabled(false);
    setKnob(0.2f);
    drag(centre, CPoint(centre.h + 50, centre.v), 5, kLButton);
    EXPECT_FLOAT_EQ(editor.knob->getValue(), 0.2f);
    // Not even a begin edit may go out, since the disabled knob has to refuse the click before a
    // gesture opens.
    EXPECT_TRUE(effect.callbacks.empty());
}

TEST_F(KnobTest, IsTypeOfNamesTheKnobAndItsKitBases) {
    // The check has to climb through all the base classes, not just compare the knob's own name.
    for (const char* name : {"CQNAnimKnob", "CAnimKnob", "CKnob", "CControl", "CView"}) {
        EXPECT_TRUE(editor.knob->isTypeOf(name)) << name;
    }
    // Sibling controls, an empty name and a null name must all give false. The cast gives the null
    // entry the same type as the strings, which the braced list needs.
    for (const char* name :
         {"CQNOnOffButton", "CQNHorizontalSlider", "", static_cast<const char*>(nullptr)}) {
        // A null string must not be sent to the message stream, so a word is printed in its place.
        EXPECT_FALSE(editor.knob->isTypeOf(name)) << (name ? name : "null");
    }
}

}  // namespace
