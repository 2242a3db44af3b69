// SPDX-License-Identifier: ISC
// Buttons, switches, splash screens and text fields under scripted clicks.
#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// Drives controls with scripted mouse positions and key codes and checks three things: the
// control's value, the calls its listener receives, and the begin and end events the editor
// records around an edit. Clicks normally enter through the frame, so the frame's choice of view,
// including a modal one, is tested as well. A position goes into the pointer script before the
// mouse call, because a control may follow the pointer while that call runs. The later tests need
// no fixture and check text limits, text colour, type names and value clamping directly.
struct GuiControlFixture : OffscreenFrameFixture {
    // A click through the frame, as the window's event handling makes it.
    void click(CPoint where, long buttons = kLButton) {
        pointer.add(where, buttons);
        CDrawContext context(frame, nullptr, nullptr);
        frame->mouse(&context, where, buttons);
    }
};

}  // namespace

TEST_F(GuiControlFixture, OnOffButtonTogglesOnEachClickInOneEditGesture) {
    auto* button =
        new COnOffButton(CRect(0, 0, 20, 20), &listener, 3, nullptr, kPostListenerUpdate);
    frame->addView(button);
    click(CPoint(5, 5));
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    click(CPoint(5, 5));
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_FLOAT_EQ(listener.calls[0].value, 1.f);  // the listener hears the new value
    EXPECT_FLOAT_EQ(listener.calls[1].value, 0.f);
    // The 3 is the tag given to the button. Each click must open and close its own gesture, so one
    // gesture spanning both clicks would fail here.
    std::vector<std::string> expected{"begin 3", "end 3", "begin 3", "end 3"};
    EXPECT_EQ(editor.events, expected);
}

TEST_F(GuiControlFixture, OnOffButtonIgnoresClaimedAndRightClicks) {
    auto* button = new COnOffButton(CRect(0, 0, 20, 20), &listener, 3, nullptr);
    frame->addView(button);
    // The listener claims this left click by answering 1. The answer is then reset, so the second
    // click is turned down for its button alone.
    listener.modifierAnswer = 1;
    click(CPoint(5, 5));
    listener.modifierAnswer = 0;
    click(CPoint(5, 5), kRButton);
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    EXPECT_TRUE(listener.calls.empty());
    // Both clicks were put to the listener, the right click too, even though neither changed the
    // value.
    EXPECT_EQ(listener.modifierClicks.size(), 2u);
}

TEST_F(GuiControlFixture, HorizontalSwitchTakesThePositionUnderThePointer) {
    // Five positions over 50 pixels: 10 pixels each.
    auto* sw = new CHorizontalSwitch(CRect(10, 0, 60, 10), &listener, 4, 5, 10, 5, nullptr);
    frame->addView(sw);
    // The three positions form one drag, followed inside the single mouse call below.
    pointer.add(CPoint(22, 5), kLButton).add(CPoint(59, 5), kLButton).add(CPoint(90, 5), kLButton);
    CPoint where(22, 5);
    CDrawContext context(frame, nullptr, nullptr);
    sw->mouse(&context, where, kLButton);
    // Three positions give two calls, because the third leaves the value where the second put it.
    ASSERT_EQ(listener.calls.size(), 2u);
    // x = 22 is 12 pixels into the switch, which is position 1 of 0..4, so the value is 1 / 4. x =
    // 59 is 49 pixels in, position 4, value 1.
    EXPECT_FLOAT_EQ(listener.calls[0].value, 0.25f);
    EXPECT_FLOAT_EQ(listener.calls[1].value, 1.f);  // beyond the right end: the last position
    EXPECT_FLOAT_EQ(sw->getValue(), 1.f);
}

TEST_F(GuiControlFixture, SplashScreenShowsItsPictureAsModalViewUntilClickedAgain) {
    registerImage("bmp07400.png", makePng(30, 30, [](int, int) { return MakeCColor(200, 0, 0); }));
    CBitmap* picture = new CBitmap(7400);
    auto* splash = new CSplashScreen(CRect(0, 0, 10, 10), &listener, 9, picture,
                                     CRect(40, 40, 70, 70), CPoint(0, 0));
    // Drops the test's own reference; the splash screen must hold one, as the picture is drawn
    // later.
    picture->forget();
    frame->addView(splash);
    // (50, 50) lies in the picture's rectangle, 40 to 70, and well outside the 10 pixel control,
    // so it shows whether the splash is open.
    EXPECT_FALSE(sameColor(renderFrame(*frame).at(50, 50), MakeCColor(200, 0, 0)));

    click(CPoint(5, 5));
    EXPECT_FLOAT_EQ(splash->getValue(), 1.f);
    EXPECT_EQ(frame->getModalView(), splash);
    EXPECT_TRUE(sameColor(renderFrame(*frame).at(50, 50), MakeCColor(200, 0, 0)));

    click(CPoint(5, 5));  // outside the picture: the modal view takes nothing
    EXPECT_FLOAT_EQ(splash->getValue(), 1.f);
    click(CPoint(50, 50));
    EXPECT_FLOAT_EQ(splash->getValue(), 0.f);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_FALSE(sameColor(renderFrame(*frame).at(50, 50), MakeCColor(200, 0, 0)));
    // One call for opening and one for closing; the click outside the picture adds none.
    EXPECT_EQ(listener.calls.size(), 2u);
}

namespace {

// Braces zero the other fields, so a key carries either a character or a virtual code, not both.
VstKeyCode character(char c) {
    VstKeyCode key{};
    key.character = c;
    return key;
}

VstKeyCode virtualKey(unsigned char v) {
    VstKeyCode key{};
    key.virt = v;
    return key;
}

}  // namespace

TEST_F(GuiControlFixture, TextEditTypesIntoTheFieldAndCommitsOnReturn) {
    auto* edit = new CTextEdit(CRect(0, 0, 60, 16), &listener, 5, "old");
    frame->addView(edit);
    click(CPoint(5, 5));
    EXPECT_TRUE(edit->isEditing());
    EXPECT_EQ(frame->getFocusView(), edit);
    // Three backspaces empty "old"; then 4, 2, backspace and 7 leave "47". Each key must be
    // answered with 1, meaning the field took it.
    for (VstKeyCode key :
         {virtualKey(kVirtualKeyBack), virtualKey(kVirtualKeyBack), virtualKey(kVirtualKeyBack),
          character('4'), character('2'), virtualKey(kVirtualKeyBack), character('7')})
        EXPECT_EQ(frame->onKeyDown(key), 1);
    // Typing alone tells the listener nothing; the single call comes with Return.
    EXPECT_TRUE(listener.calls.empty());
    VstKeyCode enter = virtualKey(kVirtualKeyReturn);
    EXPECT_EQ(frame->onKeyDown(enter), 1);
    char text[256];
    edit->getText(text);
    EXPECT_STREQ(text, "47");
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(listener.calls.size(), 1u);
    // The gesture spans the whole edit, from the click to Return, not each key.
    std::vector<std::string> expected{"begin 5", "end 5"};
    EXPECT_EQ(editor.events, expected);
}

TEST_F(GuiControlFixture, TextEditEscapeCancelsAndKeysOutsideEditingAreNotTaken) {
    auto* edit = new CTextEdit(CRect(0, 0, 60, 16), &listener, 5, "keep");
    frame->addView(edit);
    VstKeyCode a = character('a');
    // Before the click the field is not editing, so it answers -1 and the key remains free for
    // others.
    EXPECT_EQ(edit->onKeyDown(a), -1);
    click(CPoint(5, 5));
    // This puts a character into the edit, so that Escape has something to discard.
    edit->onKeyDown(a);
    VstKeyCode escape = virtualKey(kVirtualKeyEscape);
    EXPECT_EQ(edit->onKeyDown(escape), 1);
    char text[256];
    edit->getText(text);
    EXPECT_STREQ(text, "keep");
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(editor.events.size(), 2u);  // the gesture is closed
}

TEST(GuiTextFields, KeepAtMost255Characters) {
    std::string longText(300, 'x');
    CTextEdit edit(CRect(0, 0, 10, 10), nullptr, 0);
    edit.setText(longText.c_str());
    // Room for 255 characters and the terminating zero, which is the most getText writes for the
    // 300 given.
    char text[256];
    edit.getText(text);
    EXPECT_EQ(std::string(text), std::string(255, 'x'));
    CTextLabel label(CRect(0, 0, 10, 10), longText.c_str());
    EXPECT_EQ(std::string(label.getText()), std::string(255, 'x'));
    // A null text empties the label instead of keeping the old one.
    label.setText(nullptr);
    EXPECT_STREQ(label.getText(), "");
}

TEST(GuiTextFields, TheFontColourIsTheColourOfTheText) {
    CFrame frame(CRect(0, 0, 60, 20), nullptr, nullptr);
    auto* label = new CTextLabel(CRect(0, 0, 60, 20), "MMMM");
    label->setBackColor(kBlackCColor);
    label->setFontColor(kGreenCColor);
    frame.addView(label);
    FrameImage image = renderFrame(frame);
    // The text is the only thing drawn besides the black ground: green at some
    // coverage, and strongly green somewhere.
    int strongest = 0;
    for (long y = 0; y < image.height; ++y)
        for (long x = 0; x < image.width; ++x) {
            CColor c = image.at(x, y);
            EXPECT_EQ(c.red, 0);
            EXPECT_EQ(c.blue, 0);
            if (c.green > strongest) strongest = c.green;
        }
    // The limit is below 255 because antialiased strokes may cover no pixel completely.
    EXPECT_GT(strongest, 200);
}

TEST(GuiKitTypes, IsTypeOfKnowsEachClassAndItsBases) {
    CRect r(0, 0, 10, 10);
    CAnimKnob knob(r, nullptr, 0, 2, 5, nullptr);
    CTextEdit edit(r, nullptr, 0);
    COnOffButton button(r, nullptr, 0, nullptr);
    EXPECT_TRUE(knob.isTypeOf("CAnimKnob"));
    EXPECT_TRUE(knob.isTypeOf("CKnob"));
    EXPECT_TRUE(knob.isTypeOf("CControl"));
    EXPECT_TRUE(knob.isTypeOf("CView"));
    EXPECT_FALSE(knob.isTypeOf("COnOffButton"));
    EXPECT_TRUE(edit.isTypeOf("CParamDisplay"));
    // An edit field counts as a CParamDisplay but not as a CTextLabel, so code that looks for
    // labels will not pick it up.
    EXPECT_FALSE(edit.isTypeOf("CTextLabel"));
    EXPECT_TRUE(button.isTypeOf("COnOffButton"));
    // A null name matches no class and must not be compared as a string.
    EXPECT_FALSE(button.isTypeOf(nullptr));
}

TEST(GuiKitTypes, BounceValueClampsIntoTheRange) {
    COnOffButton control(CRect(0, 0, 1, 1), nullptr, 0, nullptr);
    control.setMin(0.25f);
    control.setMax(0.75f);
    struct Case {
        float in, out;
    };
    // Below, inside, above and exactly on the limit: 0 rises to 0.25, 2 drops to 0.75, and the
    // other two stay as they are.
    for (Case c : {Case{0.f, 0.25f}, Case{0.5f, 0.5f}, Case{2.f, 0.75f}, Case{0.25f, 0.25f}}) {
        control.setValue(c.in);
        control.bounceValue();
        EXPECT_FLOAT_EQ(control.getValue(), c.out);
    }
}
