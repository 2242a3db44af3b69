// SPDX-License-Identifier: ISC
// Film-strip controls show the picture that belongs to their value.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// Each test registers a generated strip of pictures stacked from top to bottom, opens it as a
// CBitmap, gives it to a control and checks which picture the control paints for a value. The name
// and the number belong together: bmp07300.png is opened as 7300, so the image is registered
// first. Every control is exactly one picture in size, kW by kH. The test forgets its own
// reference to the strip once the control has it.
const int kW = 4;
const int kH = 3;

// Draws the control alone in a frame and answers which strip picture it shows.
int shownPicture(CControl* control) {
    // The frame takes the control over and ends with this function, so a caller must not touch the
    // control afterwards.
    CFrame frame(CRect(0, 0, 20, 20), nullptr, nullptr);
    frame.addView(control);
    FrameImage image = renderFrame(frame);
    CRect r = control->getViewSize();
    int atTopLeft = stripIndexOf(image.at(r.left, r.top));
    // One less than right and bottom, which lie outside the view: for the knob at (5, 5, 9, 8) the
    // corners read are (5, 5) and (8, 7). Should they disagree, the answer is -2, which no case
    // expects.
    int atBottomRight = stripIndexOf(image.at(r.right - 1, r.bottom - 1));
    // One picture fills the whole control.
    return atTopLeft == atBottomRight ? atTopLeft : -2;
}

struct KnobCase {
    float value;
    bool inverse;
    int picture;
};

class GuiAnimKnobPicture : public ::testing::TestWithParam<KnobCase> {};

}  // namespace

TEST_P(GuiAnimKnobPicture, ShowsTheNearestPicture) {
    registerImage("bmp07300.png", makeFilmStripPng(61, kW, kH));
    CBitmap* strip = new CBitmap(7300);
    auto* knob = new CAnimKnob(CRect(5, 5, 5 + kW, 5 + kH), nullptr, 0, 61, kH, strip);
    strip->forget();
    knob->setInverseBitmap(GetParam().inverse);
    // With 61 pictures the value is multiplied by 60 and rounded: 0.0083 gives 0.498 and picture
    // 0, 0.0084 gives 0.504 and picture 1. Inverse counts from the other end, so 0 shows picture
    // 60. Values beyond the range show the end pictures, 1.5 the last and -0.5 the first.
    knob->setValue(GetParam().value);
    EXPECT_EQ(shownPicture(knob), GetParam().picture);
}

// 61 pictures: picture n stands for n / 60; halfway values go to the nearer one.
INSTANTIATE_TEST_SUITE_P(GuiValues, GuiAnimKnobPicture,
                         ::testing::Values(KnobCase{0.f, false, 0}, KnobCase{0.5f, false, 30},
                                           KnobCase{0.99f, false, 59}, KnobCase{1.f, false, 60},
                                           KnobCase{0.0083f, false, 0}, KnobCase{0.0084f, false, 1},
                                           KnobCase{0.f, true, 60}, KnobCase{1.f, true, 0},
                                           KnobCase{1.5f, false, 60}, KnobCase{-0.5f, false, 0}));

namespace {

struct SwitchCase {
    float value;
    int picture;
};

class GuiSwitchPicture : public ::testing::TestWithParam<SwitchCase> {};

}  // namespace

TEST_P(GuiSwitchPicture, ShowsThePictureOfTheValue) {
    registerImage("bmp07301.png", makeFilmStripPng(11, kW, kH));
    CBitmap* strip = new CBitmap(7301);
    auto* sw = new CHorizontalSwitch(CRect(2, 2, 2 + kW, 2 + kH), nullptr, 0, 11, kH, 11, strip);
    strip->forget();
    sw->setValue(GetParam().value);
    EXPECT_EQ(shownPicture(sw), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(GuiValues, GuiSwitchPicture,
                         ::testing::Values(SwitchCase{0.f, 0}, SwitchCase{0.44f, 4},
                                           SwitchCase{0.46f, 5}, SwitchCase{1.f, 10}));

namespace {

class GuiButtonPicture : public ::testing::TestWithParam<SwitchCase> {};

}  // namespace

TEST_P(GuiButtonPicture, ShowsOffAboveForZeroAndOnBelowOtherwise) {
    registerImage("bmp07302.png", makeFilmStripPng(2, kW, kH));
    CBitmap* strip = new CBitmap(7302);
    auto* button = new COnOffButton(CRect(0, 0, kW, kH), nullptr, 0, strip);
    strip->forget();
    button->setValue(GetParam().value);
    EXPECT_EQ(shownPicture(button), GetParam().picture);
}

// The 0.3 tells a test for zero from rounding, which would show the off picture.
INSTANTIATE_TEST_SUITE_P(GuiValues, GuiButtonPicture,
                         ::testing::Values(SwitchCase{0.f, 0}, SwitchCase{1.f, 1},
                                           SwitchCase{0.3f, 1}));

TEST(GuiFilmStrip, TransparentControlsLetTheFrameBackgroundShowThroughTheKeyColour) {
    // A two-picture strip whose "on" picture is the transparent colour.
    registerImage("bmp07303.png", makePng(kW, 2 * kH, [](int, int y) {
                      // Rows 0 to 2 are the off picture in blue, rows 3 to 5 the on picture in
                      // magenta, the key colour.
                      return y < kH ? MakeCColor(0, 0, 255) : MakeCColor(255, 0, 255);
                  }));
    registerImage("bmp07304.png", makePng(20, 20, [](int, int) { return MakeCColor(0, 200, 0); }));
    CFrame frame(CRect(0, 0, 20, 20), nullptr, nullptr);
    CBitmap* background = new CBitmap(7304);
    frame.setBackground(background);
    background->forget();
    CBitmap* strip = new CBitmap(7303);
    auto* button = new COnOffButton(CRect(0, 0, kW, kH), nullptr, 0, strip);
    strip->forget();
    // Without this the magenta would be painted over the green background.
    button->setTransparency(true);
    frame.addView(button);
    button->setValue(1.f);
    EXPECT_TRUE(sameColor(renderFrame(frame).at(1, 1), MakeCColor(0, 200, 0)));
    button->setValue(0.f);
    // Back at 0 the blue picture must cover the green again, so only the key colour is left out.
    EXPECT_TRUE(sameColor(renderFrame(frame).at(1, 1), MakeCColor(0, 0, 255)));
}
