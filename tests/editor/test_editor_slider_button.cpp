// SPDX-License-Identifier: ISC
// The horizontal film-strip slider and the on/off button.
#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// The fixture drives the slider and the button through a scripted pointer: a test queues pointer
// states with script(), starts the gesture with click() or drag(), then compares the control's
// value with what reached the effect. The slider reports to parameter 1 and the button to
// parameter 3. Values set with setValue() serve only as starting points, so most tests loop over a
// table of cases and set the start afresh for each one.
class SliderButtonTest : public EditorTest {
protected:
    void settle() { editor.getFrame()->draw(nullptr); }
    // x of a point on the slider, measured from its left edge.
    CPoint onSlider(long dx) const {
        // Only x varies; y stays on the slider's middle line, so each test can state its expected
        // value from the horizontal offset alone.
        return CPoint(SLIDER_RECT.left + dx, centreOf(SLIDER_RECT).v);
    }
    // Queues the press and then the release before click() starts the gesture, because the caller
    // checks the result as soon as click() returns.
    void clickOnce(CPoint where, long buttons) {
        script().add(where, buttons).add(where, 0);
        click(where);
    }
};

// Value is (dx - 20) / 160, limited to 0..1. At +60 that is 40 / 160 = 0.25; at +190 it would be
// 170 / 160, so it stops at 1, and at +10 it would be negative, so it stops at 0.
TEST_F(SliderButtonTest, SliderClickPutsTheValueUnderThePointer) {
    struct Case {
        long dx;
        float expected;
    };
    // 200-pixel bitmap, travel 0.8: 160 pixels of travel after a 20-pixel margin.
    const Case cases[] = {{20, 0.0f},  {100, 0.5f}, {180, 1.0f},
                          {190, 1.0f}, {10, 0.0f},  {60, 0.25f}};
    for (const Case& c : cases) {
        clickOnce(onSlider(c.dx), kLButton);
        EXPECT_NEAR(editor.slider->getValue(), c.expected, 1e-6) << "at +" << c.dx;
        EXPECT_NEAR(effect.getParameter(1), c.expected, 1e-6) << "at +" << c.dx;
    }
}

TEST_F(SliderButtonTest, SliderWithShiftMovesAQuarterOfTheDistanceToTheHandle) {
    editor.slider->setValue(0.5f);
    // The handle of 0.5 sits at +20 + 80 = +100.
    ScriptedPointer& path = script();
    // With Shift the pointer is 40 pixels from the handle, which moves a quarter of that: 10
    // pixels, or 10 / 160 = 0.0625, giving 0.5625.
    path.add(onSlider(140), kLButton | kShift);
    path.add(onSlider(160), kLButton);
    path.add(onSlider(160), 0);
    effect.callbacks.clear();
    click(onSlider(140));
    const std::vector<RecordedCallback> reports = effect.callbacksWithCode(CALLBACK_AUTOMATE);
    // Three pointer states give two reports: the release happens where the pointer already was and
    // adds none.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[0].value, 0.5f + (40.0f * 0.25f) / 160.0f, 1e-6);
    // Shift released: the value goes under the pointer again.
    EXPECT_NEAR(reports[1].value, (160.0f - 20.0f) / 160.0f, 1e-6);
}

// A whole drag, however many moves it has, must sit between one begin and one end, with the value
// reports in between. The five callbacks required leave room for at least three besides that pair.
TEST_F(SliderButtonTest, SliderGestureIsOneEditBracket) {
    drag(onSlider(20), onSlider(180), 8, kLButton);
    const std::vector<RecordedCallback>& seen = effect.callbacks;
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), (RecordedCallback{CALLBACK_BEGIN_EDIT, 1, 0.0f}));
    EXPECT_EQ(seen.back(), (RecordedCallback{CALLBACK_END_EDIT, 1, 0.0f}));
    EXPECT_EQ(effect.callbacksWithCode(CALLBACK_BEGIN_EDIT).size(), 1u);
    EXPECT_FLOAT_EQ(editor.slider->getValue(), 1.0f);
}

// 0.44 gives 4.9 and so picture 4, while 0.46 gives 5.1 and picture 5. The top value gives 10.5,
// which is still picture 10, the last of the eleven.
TEST_F(SliderButtonTest, SliderShowsThePictureOfItsPosition) {
    struct Case {
        float value;
        int32_t picture;
    };
    // 11 positions: the integer part of 10 * value + 0.5.
    const Case cases[] = {{0.44f, 4}, {0.46f, 5}, {0.0f, 0}, {1.0f, 10}, {0.5f, 5}};
    const CPoint centre = centreOf(SLIDER_RECT);
    for (const Case& c : cases) {
        editor.slider->setValue(c.value);
        EXPECT_EQ(pictureAt(centre.h, centre.v), c.picture) << "value " << c.value;
    }
}

// Without Control, a click at +30 would place the value at 10 / 160 = 0.0625. The default is
// expected instead, both in the control and in the effect.
TEST_F(SliderButtonTest, SliderControlClickResetsToTheDefault) {
    editor.slider->setValue(0.9f);
    clickOnce(onSlider(30), kLButton | kControl);
    EXPECT_FLOAT_EQ(editor.slider->getValue(), TestEffect::DEFAULTS[1]);
    EXPECT_FLOAT_EQ(effect.getParameter(1), TestEffect::DEFAULTS[1]);
}

TEST_F(SliderButtonTest, SliderWheelStepsLikeTheKnob) {
    struct Case {
        long buttons;
        bool wheelEnabled;
        bool answer;
        float expected;
    };
    // A wheel step is 0.035, and Shift cuts it to a quarter, 0.00875. With the wheel disabled the
    // editor answers false and the value stays put.
    const Case cases[] = {
        {0, true, true, 0.535f}, {kShift, true, true, 0.50875f}, {0, false, false, 0.5f}};
    for (const Case& c : cases) {
        editor.slider->setWheelEnabled(c.wheelEnabled);
        editor.slider->setValue(0.5f);
        settle();
        // onWheel() is given only the distance, so the pointer position and the modifier keys come
        // from the script.
        script().add(centreOf(SLIDER_RECT), c.buttons);
        EXPECT_EQ(editor.onWheel(1.0f), c.answer);
        EXPECT_NEAR(editor.slider->getValue(), c.expected, 1e-6);
    }
}

// Either missing part leaves no distance to turn a pointer position into a value, so the click
// must change nothing and report nothing, not even an empty edit bracket.
TEST_F(SliderButtonTest, SliderWithoutATravelIgnoresClicks) {
    struct Case {
        const char* name;
        bool withBitmap;
        float travel;
    };
    const Case cases[] = {{"no bitmap", false, 0.8f}, {"no travel", true, 0.0f}};
    const CRect area(200, 200, 300, 220);
    for (const Case& c : cases) {
        CBitmap* strip = c.withBitmap ? new CBitmap(SLIDER_STRIP) : nullptr;
        CQNHorizontalAnimSlider* bare =
            new CQNHorizontalAnimSlider(area, &editor, 0, SLIDER_POSITIONS, 20, SLIDER_POSITIONS,
                                        strip, CPoint(0, 0), c.travel);
        // The test gives up its own reference once the slider has been built with the strip.
        if (strip != nullptr) strip->forget();
        bare->setValue(0.3f);
        editor.addControl(editor.getFrame(), bare);
        effect.callbacks.clear();
        clickOnce(centreOf(area), kLButton);
        EXPECT_FLOAT_EQ(bare->getValue(), 0.3f) << c.name;
        EXPECT_TRUE(effect.callbacks.empty()) << c.name;
        // Each pass takes its slider out again, as the next one puts another in the same place.
        editor.getFrame()->removeView(bare);
        editor.clearControls();
    }
}

TEST_F(SliderButtonTest, ButtonShowsUpperPictureOnlyAtZero) {
    struct Case {
        float value;
        int32_t picture;
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 1}, {0.3f, 1}, {0.001f, 1}};
    const CPoint centre = centreOf(BUTTON_RECT);
    for (const Case& c : cases) {
        editor.button->setValue(c.value);
        EXPECT_EQ(pictureAt(centre.h, centre.v), c.picture) << "value " << c.value;
    }
}

// The press goes to 1 from a value such as 0.3 and to 0 from 0.5 upwards. This differs from the
// drawing rule: at 0.3 the button already shows its second picture, yet a press still turns it to
// 1.
TEST_F(SliderButtonTest, ButtonTogglesOnThePress) {
    struct Case {
        float start;
        long buttons;
        float expected;
    };
    const Case cases[] = {{0.0f, kLButton, 1.0f},
                          {0.3f, kLButton, 1.0f},
                          {0.5f, kLButton, 0.0f},
                          {1.0f, kLButton, 0.0f},
                          // Control-click toggles too: the button has no default reset.
                          {0.0f, kLButton | kControl, 1.0f}};
    for (const Case& c : cases) {
        editor.button->setValue(c.start);
        // The press alone: the button does not wait for the release.
        script().add(centreOf(BUTTON_RECT), c.buttons);
        click(centreOf(BUTTON_RECT));
        EXPECT_FLOAT_EQ(editor.button->getValue(), c.expected) << "from " << c.start;
        EXPECT_FLOAT_EQ(effect.getParameter(3), c.expected) << "from " << c.start;
    }
}

// Enabling the wheel makes no difference to the button, which leaves the event unhandled. The
// callbacks are not cleared in between, so the last check covers both the wheel and the disabled
// click.
TEST_F(SliderButtonTest, ButtonHasNoWheelAndIgnoresClicksWhenDisabled) {
    script().add(centreOf(BUTTON_RECT), 0);
    editor.button->setWheelEnabled(true);
    EXPECT_FALSE(editor.onWheel(1.0f));
    editor.button->setMouseEnabled(false);
    editor.button->setValue(0.0f);
    script().add(centreOf(BUTTON_RECT), kLButton);
    click(centreOf(BUTTON_RECT));
    EXPECT_FLOAT_EQ(editor.button->getValue(), 0.0f);
    EXPECT_TRUE(effect.callbacks.empty());
}

// The check goes by name and accepts the control's kit bases as well as its own name. A sibling
// control's name is refused, and a null name answers false.
TEST_F(SliderButtonTest, IsTypeOfNamesTheControlAndItsKitBases) {
    EXPECT_TRUE(editor.slider->isTypeOf("CQNHorizontalSlider"));
    EXPECT_TRUE(editor.slider->isTypeOf("CHorizontalSwitch"));
    EXPECT_TRUE(editor.slider->isTypeOf("CControl"));
    EXPECT_FALSE(editor.slider->isTypeOf("CQNOnOffButton"));
    EXPECT_TRUE(editor.button->isTypeOf("CQNOnOffButton"));
    EXPECT_TRUE(editor.button->isTypeOf("COnOffButton"));
    EXPECT_TRUE(editor.button->isTypeOf("CView"));
    EXPECT_FALSE(editor.button->isTypeOf("CQNAnimKnob"));
    EXPECT_FALSE(editor.button->isTypeOf(nullptr));
}

}  // namespace
