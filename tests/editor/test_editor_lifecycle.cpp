// SPDX-License-Identifier: ISC
// Opening and closing: every open builds fresh controls, every close gives
// them and the frame back, and nothing is left over (run under the leak
// checker in sanitizer builds).
#include "TestEditor.h"

using namespace VSTGUI;

namespace {

class LifecycleTest : public EditorTest {};

TEST_F(LifecycleTest, CloseReleasesTheFrameAndEveryControl) {
    std::vector<CControl*> held = editor.getControls();
    ASSERT_FALSE(held.empty());
    for (CControl* control : held) control->remember();
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(editor.getFrame(), nullptr);
    EXPECT_TRUE(editor.getControls().empty());
    // Only the test's own reference is left on each control.
    for (CControl* control : held) {
        EXPECT_EQ(control->getNbReference(), 1);
        EXPECT_FALSE(control->isAttached());
        control->forget();
    }
}

TEST_F(LifecycleTest, ManyOpenAndCloseCyclesLeaveNothingBehind) {
    editor.setKnobMode(kLinearMode);
    for (int cycle = 0; cycle < 150; ++cycle) {
        if (cycle > 0) {
            ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
            installPointer();
        }
        ASSERT_TRUE(editor.isOpen());
        // The same controls each time, showing the effect's current values.
        ASSERT_EQ(editor.getControls().size(), 9u);
        EXPECT_FLOAT_EQ(editor.knob->getValue(), effect.getParameter(0));
        const CPoint centre = centreOf(KNOB_RECT);
        drag(centre, CPoint(centre.h + (cycle % 2 == 0 ? 3 : -3), centre.v), 3, kLButton);
        clock.now += 30;
        editor.idle();
        // Every third cycle closes with the splash picture shown and a text edit open.
        if (cycle % 3 == 0) {
            script().add(centreOf(TEXT_EDIT_RECT), kLButton);
            click(centreOf(TEXT_EDIT_RECT));
            ASSERT_TRUE(editor.textEdit->isEditing());
            script().add(centreOf(SPLASH_CLICK_RECT), kLButton).add(centreOf(SPLASH_CLICK_RECT), 0);
            click(centreOf(SPLASH_CLICK_RECT));
            ASSERT_NE(editor.getFrame()->getModalView(), nullptr);
        }
        editor.close();
        EXPECT_FALSE(editor.isOpen());
        EXPECT_EQ(editor.getFrame(), nullptr);
    }
}

TEST_F(LifecycleTest, OpenTextEntryIsCommittedWhenTheEditorCloses) {
    script().add(centreOf(TEXT_EDIT_RECT), kLButton);
    click(centreOf(TEXT_EDIT_RECT));
    VstKeyCode back{0, static_cast<unsigned char>(kVirtualKeyBack), 0};
    for (int k = 0; k < 8; ++k) editor.onKeyDown(back);
    VstKeyCode one{'1', 0, 0};
    editor.onKeyDown(one);
    editor.close();
    EXPECT_FLOAT_EQ(effect.getParameter(2), 1.0f);
    // The gesture was closed.
    EXPECT_EQ(effect.callbacks.back().code, CALLBACK_END_EDIT);
}

TEST(EditorLifetime, DeletingAnOpenEditorReleasesItsFrame) {
    TestEffect effect;
    TestEditor* editor = new TestEditor(&effect);
    ASSERT_TRUE(editor->open(TEST_PARENT_WINDOW));
    CControl* knob = editor->knob;
    knob->remember();
    delete editor;
    EXPECT_EQ(knob->getNbReference(), 1);
    knob->forget();
}

TEST(EditorLifetime, ClosingAClosedEditorChangesNothing) {
    TestEffect effect;
    TestEditor editor(&effect);
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
    EXPECT_TRUE(editor.isOpen());
    editor.close();
    editor.close();
    EXPECT_FALSE(editor.isOpen());
}

}  // namespace
