// SPDX-License-Identifier: ISC
// Edit gestures as callbacks: begin edit, touch, automation, release and end
// edit in that order; no touch while text entry holds the focus; the right
// click offered to the effect as a context click with the point packed.
#include <algorithm>

#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// These tests replay pointer and key input against the editor and compare the callbacks that reach
// the effect, including their order. A gesture opens with begin edit and closes with end edit,
// with touch and release just inside that pair when a frame is open and no text entry has the
// focus. The recorder keeps everything since it was last cleared, so tests that run several
// gestures clear it between them.
class GestureTest : public EditorTest {
protected:
    // Reduces the record to its codes, for checks where only the order or number of callbacks
    // matters.
    std::vector<int32_t> codes() const {
        std::vector<int32_t> found;
        for (const RecordedCallback& c : effect.callbacks) found.push_back(c.code);
        return found;
    }
};

TEST_F(GestureTest, KnobDragSendsBeginTouchAutomationReleaseEnd) {
    // In linear mode a move to the right always raises the value, which the rising check below
    // depends on.
    editor.setKnobMode(kLinearMode);
    const CPoint start = centreOf(KNOB_RECT);
    drag(start, CPoint(start.h + 20, start.v), 4, kLButton);

    const std::vector<RecordedCallback>& seen = effect.callbacks;
    // Five is the smallest full gesture: begin, touch, one automation, release and end. The check
    // must stop the test, because the indexes below would otherwise run past the list.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], (RecordedCallback{CALLBACK_BEGIN_EDIT, 0, 0.0f}));
    EXPECT_EQ(seen[1], (RecordedCallback{CALLBACK_TOUCH, 0, 0.0f}));
    EXPECT_EQ(seen[seen.size() - 2], (RecordedCallback{CALLBACK_RELEASE, 0, 0.0f}));
    EXPECT_EQ(seen[seen.size() - 1], (RecordedCallback{CALLBACK_END_EDIT, 0, 0.0f}));
    float previous = TestEffect::DEFAULTS[0];
    // The loop covers what lies between the first two and last two entries. Writing k + 2 on the
    // left avoids subtracting from an unsigned size.
    for (size_t k = 2; k + 2 < seen.size(); ++k) {
        EXPECT_EQ(seen[k].code, CALLBACK_AUTOMATE);
        EXPECT_EQ(seen[k].index, 0);
        EXPECT_GT(seen[k].value, previous);
        previous = seen[k].value;
    }
    EXPECT_FLOAT_EQ(effect.getParameter(0), editor.knob->getValue());
}

TEST_F(GestureTest, ButtonClickSendsExactlyOneOfEach) {
    script().add(centreOf(BUTTON_RECT), kLButton);
    click(centreOf(BUTTON_RECT));
    // The whole list is compared, so a repeated automation or a second touch fails the test just
    // as a missing one does.
    const std::vector<RecordedCallback> expected = {{CALLBACK_BEGIN_EDIT, 3, 0.0f},
                                                    {CALLBACK_TOUCH, 3, 0.0f},
                                                    {CALLBACK_AUTOMATE, 3, 0.0f},
                                                    {CALLBACK_RELEASE, 3, 0.0f},
                                                    {CALLBACK_END_EDIT, 3, 0.0f}};
    // The default 0.8 toggles to 0.
    EXPECT_EQ(effect.callbacks, expected);
}

TEST_F(GestureTest, TextEntryEditsWithoutTouchOrRelease) {
    script().add(centreOf(TEXT_EDIT_RECT), kLButton);
    click(centreOf(TEXT_EDIT_RECT));
    // Keys without a character carry a virtual key code in the second field and leave the first at
    // 0.
    VstKeyCode back{0, static_cast<unsigned char>(kVirtualKeyBack), 0};
    // Eight presses are more than enough to empty a field holding a value with three decimals,
    // such as 0.600. The answers are not checked, since some presses find nothing to delete.
    for (int k = 0; k < 8; ++k) editor.onKeyDown(back);
    for (char c : {'0', '.', '5'}) {
        VstKeyCode key{c, 0, 0};
        EXPECT_TRUE(editor.onKeyDown(key));
    }
    VstKeyCode enter{0, static_cast<unsigned char>(kVirtualKeyReturn), 0};
    EXPECT_TRUE(editor.onKeyDown(enter));

    // Typing reports nothing by itself. The single automation comes with Return and carries the
    // parsed 0.5.
    const std::vector<RecordedCallback> expected = {
        {CALLBACK_BEGIN_EDIT, 2, 0.0f}, {CALLBACK_AUTOMATE, 2, 0.5f}, {CALLBACK_END_EDIT, 2, 0.0f}};
    EXPECT_EQ(effect.callbacks, expected);
    EXPECT_FLOAT_EQ(effect.getParameter(2), 0.5f);
}

TEST_F(GestureTest, EndEditOfAnotherParameterSendsNothing) {
    editor.beginEdit(0);
    // Drops the begin and touch of parameter 0, so only what the endEdit calls send is left to
    // check.
    effect.callbacks.clear();
    // Parameter 1 has no open gesture. The call must also leave the gesture of parameter 0 open,
    // since that one still closes normally below.
    editor.endEdit(1);
    EXPECT_TRUE(effect.callbacks.empty());
    editor.endEdit(0);
    EXPECT_EQ(codes(), (std::vector<int32_t>{CALLBACK_RELEASE, CALLBACK_END_EDIT}));
    effect.callbacks.clear();
    // The gesture is closed: a second end sends nothing.
    editor.endEdit(0);
    EXPECT_TRUE(effect.callbacks.empty());
}

TEST_F(GestureTest, EditsOfMeterClipAndCustomTagsSendNothing) {
    // These tags belong to no parameter, so there is no index a begin or end could be reported
    // for.
    for (long tag : {METER_TAG, CLIP_TAG, SPLASH_TAG}) {
        editor.beginEdit(tag);
        editor.endEdit(tag);
    }
    EXPECT_TRUE(effect.callbacks.empty());
}

TEST(ClosedEditorGesture, WithoutAFrameEditsSendNoTouchOrRelease) {
    TestEffect effect;
    TestEditor editor(&effect);
    // Touch and release depend on a frame, but the begin and end of the edit still reach the
    // effect.
    editor.beginEdit(1);
    editor.endEdit(1);
    EXPECT_EQ(effect.callbacks, (std::vector<RecordedCallback>{{CALLBACK_BEGIN_EDIT, 1, 0.0f},
                                                               {CALLBACK_END_EDIT, 1, 0.0f}}));
}

TEST_F(GestureTest, RightClickAsksTheEffectWithThePointPacked) {
    for (bool answer : {false, true}) {
        effect.callbacks.clear();
        effect.contextClickAnswer = answer;
        // The point lies inside the knob. Packed, it becomes 25 * 65536 + 30 = 1638430.
        const CPoint where(25, 30);
        script().add(where, kRButton);
        click(where);
        // Either way the knob ignores the click: its left button is not down.
        EXPECT_EQ(effect.callbacks,
                  (std::vector<RecordedCallback>{{CALLBACK_CONTEXT_CLICK, (25 << 16) | 30, 0.0f}}))
            << "answer " << answer;
        EXPECT_FLOAT_EQ(editor.knob->getValue(), TestEffect::DEFAULTS[0]);
    }
}

TEST_F(GestureTest, ModifierClickAnswersTheEffectsAnswerOnlyForARightClickAlone) {
    struct Case {
        long buttons;
        bool asked;
    };
    // The effect is asked only when the right button is the entire button state. A modifier or the
    // left button beside it rules the question out.
    const Case cases[] = {{kRButton, true},
                          {kRButton | kShift, false},
                          {kLButton, false},
                          {kRButton | kControl, false},
                          {kLButton | kRButton, false}};
    // With the effect set to answer true, a zero result can only mean that it was not asked.
    effect.contextClickAnswer = true;
    for (const Case& c : cases) {
        effect.callbacks.clear();
        script().add(CPoint(12, 14), c.buttons);
        const long answer = editor.controlModifierClicked(nullptr, editor.knob, c.buttons);
        EXPECT_EQ(answer != 0, c.asked) << "buttons " << c.buttons;
        EXPECT_EQ(effect.callbacks.size(), c.asked ? 1u : 0u) << "buttons " << c.buttons;
    }
}

TEST_F(GestureTest, ContextClickAboveTheFrameKeepsTheXHalf) {
    // y = -2 must not spill into the x half of the packed index.
    script().add(CPoint(5, -2), kRButton);
    editor.controlModifierClicked(nullptr, editor.knob, kRButton);
    ASSERT_EQ(effect.callbacks.size(), 1u);
    // In 16 bits -2 is 0xFFFE, so the index is 0x0005FFFE. If the sign bits of y were not masked
    // off, they would overwrite the upper half and x would read as -1 instead of 5.
    EXPECT_EQ(effect.callbacks[0].index, static_cast<int32_t>((5u << 16) | 0xFFFEu));
    EXPECT_EQ(effect.callbacks[0].index >> 16, 5);
}

TEST_F(GestureTest, MouseLoopsLetTheHostIdle) {
    // Idle callbacks are left out of the record by default, so this has to be set before the drag.
    effect.recordIdle = true;
    editor.setKnobMode(kLinearMode);
    const CPoint start = centreOf(KNOB_RECT);
    drag(start, CPoint(start.h, start.v - 10), 5, kLButton);
    const std::vector<int32_t> seen = codes();
    const long idles = std::count(seen.begin(), seen.end(), CALLBACK_IDLE);
    // One idle request per pass of the loop: every scripted state and the release.
    EXPECT_EQ(idles, 7);
}

}  // namespace
