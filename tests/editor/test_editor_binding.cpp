// SPDX-License-Identifier: ISC
// The binding of controls to the effect by tag, the refresh rules and the
// idle throttle.
#include <cstring>

#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// These tests check both directions of the link between controls and effect. In one direction a
// test sets values on the effect, runs updateEditor or idle and reads the controls back. In the
// other it hands a control to valueChanged, clicks it or calls sendCallback, then reads the list
// of callbacks the effect recorded. The BindingTest cases run on an open editor with a frame,
// while the ClosedEditor cases build their own editor and never open it, to pin what happens
// without one.
class BindingTest : public EditorTest {};

TEST_F(BindingTest, RegisteredParameterControlsTakeTheParameterDefault) {
    struct Case {
        const char* name;
        CControl* control;
        float expected;
    };
    // The inverted knob shows the complement of its parameter, so its default is mirrored too: 1 -
    // 0.6 = 0.4.
    const Case cases[] = {
        {"knob", editor.knob, TestEffect::DEFAULTS[0]},
        {"slider", editor.slider, TestEffect::DEFAULTS[1]},
        {"inverted knob", editor.invertedKnob, 1.0f - TestEffect::DEFAULTS[2]},
        {"button", editor.button, TestEffect::DEFAULTS[3]},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.control->getDefaultValue(), c.expected) << c.name;
    }
}

TEST_F(BindingTest, FirstRefreshAfterOpenWritesEveryControlAndSizesTheFrame) {
    effect.setParameter(0, 0.3f, false, false);
    effect.setParameter(1, 0.7f, false, false);
    effect.setParameter(2, 0.75f, false, false);
    effect.setParameter(3, 1.0f, false, false);
    editor.updateEditor();
    // Reopen with the effect's counter unchanged since the last refresh.
    editor.close();
    // Closing and opening must force a full refresh. If open relied on the counter alone, the
    // controls would miss the values set above.
    ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));

    EXPECT_FLOAT_EQ(editor.knob->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(editor.slider->getValue(), 0.7f);
    // The inverted knob and the text edit share parameter 2 at 0.75. Only the knob mirrors it, to
    // 0.25, while the text below reads 0.750.
    EXPECT_FLOAT_EQ(editor.invertedKnob->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(editor.button->getValue(), 1.0f);
    EXPECT_STREQ(editor.label->getText(), "0.700");
    char typed[256] = {};
    editor.textEdit->getText(typed);
    EXPECT_STREQ(typed, "0.750");
    EXPECT_EQ(editor.getFrame()->getViewSize(), CRect(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT));
}

TEST_F(BindingTest, ParameterControlsRefreshOnlyWhenTheUpdateCounterMoved) {
    // The 0.9 is written to the control alone, so it serves as a marker: it survives while
    // refreshes are skipped and gives way to the effect's 0.2 once one runs.
    editor.knob->setValue(0.9f);
    editor.parameterHookCalls.clear();
    editor.updateEditor();
    EXPECT_FLOAT_EQ(editor.knob->getValue(), 0.9f);
    EXPECT_TRUE(editor.parameterHookCalls.empty());

    // Changing parameter 1 is enough to rewrite the controls of the other parameters, which is why
    // the knob of parameter 0 loses its marker.
    effect.setParameter(1, 0.65f, false, false);
    editor.updateEditor();
    EXPECT_FLOAT_EQ(editor.knob->getValue(), TestEffect::DEFAULTS[0]);
    EXPECT_FLOAT_EQ(editor.slider->getValue(), 0.65f);
    ASSERT_EQ(editor.parameterHookCalls.size(), static_cast<size_t>(TestEffect::PARAMETERS));
    // The hook runs once per parameter, in ascending index order, with the value the effect holds.
    for (int32_t i = 0; i < TestEffect::PARAMETERS; ++i) {
        EXPECT_EQ(editor.parameterHookCalls[i].first, i);
        EXPECT_FLOAT_EQ(editor.parameterHookCalls[i].second, effect.getParameter(i));
    }
}

TEST_F(BindingTest, MetersAndClipsRefreshOnEveryCall) {
    struct Case {
        float meter;
        int32_t clip;
        float lit;
    };
    // Readings are plain fields of the effect, so setting them does not move the update counter.
    // The indicator lights for state 2 only. State 1 already shows 0, and the last case checks
    // that the light comes back on.
    const Case cases[] = {{0.5f, 2, 1.0f}, {0.25f, 1, 0.0f}, {0.75f, 0, 0.0f}, {0.1f, 2, 1.0f}};
    for (const Case& c : cases) {
        effect.meterReading = c.meter;
        effect.clipState = c.clip;
        editor.updateEditor();
        EXPECT_FLOAT_EQ(editor.meter->getValue(), c.meter);
        EXPECT_FLOAT_EQ(editor.clipButton->getValue(), c.lit) << "clip state " << c.clip;
    }
}

TEST_F(BindingTest, InvertedTagShowsAndReportsTheComplement) {
    effect.setParameter(2, 0.75f, false, false);
    editor.updateEditor();
    EXPECT_FLOAT_EQ(editor.invertedKnob->getValue(), 0.25f);

    // The way back mirrors again: the control's 0.25 has to reach the effect as 1 - 0.25 = 0.75.
    // The count of one also shows that the setParameter call above recorded no callback.
    editor.invertedKnob->setValue(0.25f);
    editor.valueChanged(nullptr, editor.invertedKnob);
    ASSERT_EQ(effect.callbacks.size(), 1u);
    EXPECT_EQ(effect.callbacks[0].code, CALLBACK_AUTOMATE);
    EXPECT_EQ(effect.callbacks[0].index, 2);
    EXPECT_FLOAT_EQ(effect.callbacks[0].value, 0.75f);
}

TEST_F(BindingTest, ValueChangesFollowTheTagKind) {
    // Resets are counted from this baseline, so any that happened before the test do not matter.
    const int32_t resetsBefore = effect.clipResets;
    effect.clipState = 2;

    editor.valueChanged(nullptr, editor.clipButton);
    EXPECT_EQ(effect.clipResets, resetsBefore + 1);
    EXPECT_EQ(effect.clipState, 0);

    // A custom tag goes to the editor's own hook, which receives the tag number, and not to the
    // effect.
    editor.valueChanged(nullptr, editor.splash);
    ASSERT_EQ(editor.customCalls.size(), 1u);
    EXPECT_EQ(editor.customCalls[0], 7);

    // A meter only displays, so a change of its value must neither automate a parameter nor reset
    // the clips.
    editor.valueChanged(nullptr, editor.meter);
    EXPECT_TRUE(effect.callbacks.empty());
    EXPECT_EQ(effect.clipResets, resetsBefore + 1);

    editor.slider->setValue(0.3f);
    editor.valueChanged(nullptr, editor.slider);
    ASSERT_EQ(effect.callbacks.size(), 1u);
    // Recorded callbacks compare their floats exactly, so the slider's value must arrive without
    // any rounding.
    EXPECT_EQ(effect.callbacks[0], (RecordedCallback{CALLBACK_AUTOMATE, 1, 0.3f}));
    EXPECT_FLOAT_EQ(effect.getParameter(1), 0.3f);
}

TEST_F(BindingTest, ClickOnAClipIndicatorClearsTheClipsWithoutAnEditGesture) {
    const int32_t resetsBefore = effect.clipResets;
    effect.clipState = 2;
    // Only the pressed state is scripted: the indicator acts on the click itself and needs no drag
    // or release.
    script().add(centreOf(CLIP_RECT), kLButton);
    click(centreOf(CLIP_RECT));
    EXPECT_EQ(effect.clipResets, resetsBefore + 1);
    EXPECT_EQ(effect.clipState, 0);
    EXPECT_TRUE(effect.callbacks.empty());
}

TEST_F(BindingTest, TextEditValuesAreReadThroughTheEffectsTextParser) {
    // The number has to come from the text, through getParameterFromString, and not from the value
    // stored in the control.
    editor.textEdit->setText("0.625");
    EXPECT_FLOAT_EQ(editor.getParameterFromControl(2, editor.textEdit), 0.625f);
}

TEST_F(BindingTest, IdleRefreshesOnlyWhenMoreThan20msPassed) {
    // Called every 5 ms: 20 ms since the last refresh is not enough, 25 ms is.
    for (int call = 1; call <= 10; ++call) {
        // The clock stands at 20 ms on call 4, which is not more than 20, and at 25 ms on call 5,
        // which refreshes. The interval then starts again, so the next refresh is call 10.
        clock.now += 5;
        // Each call gets a reading not used before, so the meter can match it only if this very
        // call refreshed.
        effect.meterReading = static_cast<float>(call) / 10.0f;
        editor.getFrame()->setDirty(true);
        editor.idle();
        const bool refreshed = call % 5 == 0;
        EXPECT_EQ(editor.meter->getValue() == effect.meterReading, refreshed) << "call " << call;
        // The kit's own idle ran and redrew the frame.
        EXPECT_FALSE(editor.getFrame()->isDirty()) << "call " << call;
    }
}

TEST_F(BindingTest, EditorCallbackIsOfferedFirst) {
    struct Case {
        bool answer;
        size_t reachingEffect;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        // A lambda without captures is needed to convert to a plain function pointer, and such a
        // lambda can reach these locals only because they are static. They outlive each pass, so
        // both are set anew at its start.
        static std::vector<RecordedCallback> seen;
        static bool answer;
        seen.clear();
        answer = c.answer;
        effect.callbacks.clear();
        editor.setCallback(nullptr,
                           [](void*, int32_t code, int32_t index, float value, void*, int32_t) {
                               seen.push_back({code, index, value});
                               return answer;
                           });
        // The result is true in both cases: either the editor callback answers true and the effect
        // hears nothing, or it declines and the effect handles the touch.
        const bool handled = editor.sendCallback(CALLBACK_TOUCH, 2, 0.0f, nullptr, 0);
        EXPECT_TRUE(handled);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, CALLBACK_TOUCH);
        EXPECT_EQ(effect.callbacks.size(), c.reachingEffect);
    }
    editor.setCallback(nullptr, nullptr);
}

TEST_F(BindingTest, DrawInsideTheEditorDrawsTheAreaElseTheWholeFrame) {
    ERect inside{10, 10, 50, 60};
    // ERect lists top, left, bottom, right, so this rectangle ends one pixel below the editor and
    // no longer counts as inside.
    ERect beyond{0, 0, static_cast<int16_t>(EDITOR_HEIGHT + 1), 10};
    // The dirty flag tells the two paths apart: drawing an area leaves it set, and drawing the
    // whole frame clears it.
    editor.getFrame()->setDirty(true);
    editor.draw(&inside);
    EXPECT_TRUE(editor.getFrame()->isDirty());
    editor.draw(&beyond);
    EXPECT_FALSE(editor.getFrame()->isDirty());
    editor.getFrame()->setDirty(true);
    editor.draw(nullptr);
    EXPECT_FALSE(editor.getFrame()->isDirty());
}

TEST_F(BindingTest, ResizeWindowResizesTheOpenFrameAndTellsTheHostWhenAsked) {
    editor.resizeWindow(320, 200, false);
    EXPECT_TRUE(effect.callbacks.empty());
    editor.resizeWindow(300, 180, true);
    ASSERT_EQ(effect.callbacks.size(), 1u);
    EXPECT_EQ(effect.callbacks[0].code, CALLBACK_RESIZE);
    // The width travels in the high 16 bits and the height in the low 16: 300 * 65536 + 180 =
    // 19660980.
    EXPECT_EQ(effect.callbacks[0].index, (300 << 16) | 180);
    EXPECT_EQ(editor.getFrame()->getViewSize(), CRect(0, 0, 300, 180));
    EXPECT_EQ(editor.editorRect().right, 300);
    EXPECT_EQ(editor.editorRect().bottom, 180);
}

TEST(ClosedEditor, ResizeWindowOnlyChangesTheRect) {
    TestEffect effect;
    TestEditor editor(&effect);
    // Telling the host is asked for here, yet without an open frame no callback may go out. The
    // new size is still kept in the rectangle.
    editor.resizeWindow(123, 45, true);
    EXPECT_TRUE(effect.callbacks.empty());
    EXPECT_EQ(editor.editorRect().left, 0);
    EXPECT_EQ(editor.editorRect().top, 0);
    EXPECT_EQ(editor.editorRect().right, 123);
    EXPECT_EQ(editor.editorRect().bottom, 45);
    EXPECT_FALSE(editor.isOpen());
}

TEST(ClosedEditor, FrameOperationsDoNothingWithoutAFrame) {
    TestEffect effect;
    TestEditor editor(&effect);
    VstKeyCode key{'a', 0, 0};
    EXPECT_FALSE(editor.onKeyDown(key));
    EXPECT_FALSE(editor.onKeyUp(key));
    // Without a frame the mouse call still answers true, while the key calls answer false.
    EXPECT_TRUE(editor.mouse(5, 5));
    editor.draw(nullptr);
    editor.updateEditor();
    editor.idle();
    EXPECT_TRUE(editor.parameterHookCalls.empty());
    EXPECT_TRUE(effect.callbacks.empty());
}

TEST_F(BindingTest, KeysReachTheFrameAndAnswerWhetherTheyWereHandled) {
    VstKeyCode digit{'5', 0, 0};
    // No control has the keyboard focus yet, so the digit is not handled. The click below opens
    // the text edit, which then takes the same key.
    EXPECT_FALSE(editor.onKeyDown(digit));
    script().add(centreOf(TEXT_EDIT_RECT), kLButton);
    click(centreOf(TEXT_EDIT_RECT));
    EXPECT_TRUE(editor.onKeyDown(digit));
}

TEST_F(BindingTest, AddControlIgnoresNullArguments) {
    const size_t before = editor.getControls().size();
    editor.addControl(nullptr, editor.knob);
    // Tag 1 is a valid parameter, so the null parent is the only reason this control is not
    // registered.
    CControl* loose = new CControl(CRect(0, 0, 5, 5), &editor, 1);
    editor.addControl(nullptr, loose);
    editor.addControl(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getControls().size(), before);
    // The control was never added to a frame, so the test still holds its reference and has to
    // release it.
    loose->forget();
}

}  // namespace
