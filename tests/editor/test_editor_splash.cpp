// SPDX-License-Identifier: ISC
// The version splash screen: its text, the modal picture it shows on a click
// and removes on the next, and how the picture is drawn.
#include <cstring>
#include <string>

#include "SyntheticImages.h"
#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// The fixture opens the editor and works the splash control through two places: the click area,
// which shows the picture as the frame's modal view, and the picture itself, where the next click
// removes it. The control's value is 1 while the picture is up and 0 otherwise, and the editor
// records each show or hide in customCalls. Tests of appearance render the frame and examine
// pixels; two tests call mouse() directly to reach cases a scripted click does not.
class SplashTest : public EditorTest {
protected:
    void clickAt(CPoint where) {
        script().add(where, kLButton).add(where, 0);
        click(where);
    }
    // All three channels have to be bright. The picture's own blue is 210 and its spot's red is
    // 255, so a test of one channel would take picture pixels for text.
    static bool whitish(CColor c) { return c.red > 160 && c.green > 160 && c.blue > 160; }
    const CPoint clickArea = centreOf(SPLASH_CLICK_RECT);
    const CPoint onPicture = centreOf(SPLASH_DISPLAY_RECT);
};

TEST_F(SplashTest, StartsWithAnEmptyWhiteTextInTheNormalFont) {
    // The buffer starts with a character in it, so the check for an empty text fails if getText()
    // writes nothing.
    char text[256] = {'x'};
    editor.splash->getText(text, 255);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(editor.splash->getTextOffset(), CPoint(0, 0));
    EXPECT_EQ(editor.splash->getTextColor(), kWhiteCColor);
    EXPECT_EQ(editor.splash->getTextFont(), kNormalFont);
    EXPECT_EQ(editor.splash->getTextFace(), kNormalFace);
}

TEST_F(SplashTest, TextIsCutToItsLength) {
    struct Case {
        size_t sourceLength;
        int32_t maxLength;
        size_t kept;
    };
    // setText keeps 255 characters; getText copies at most maxLength.
    const Case cases[] = {
        {300, 511, 255}, {255, 511, 255}, {40, 511, 40}, {300, 10, 10}, {5, 0, 0}};
    for (const Case& c : cases) {
        editor.splash->setText(std::string(c.sourceLength, 'v').c_str());
        char buffer[600];
        // With no zero byte in the buffer beforehand, strlen() can stop only at a terminator that
        // getText() wrote. The 600 bytes also leave room for the check at index 512 when maxLength
        // is 511.
        std::memset(buffer, '#', sizeof buffer);
        editor.splash->getText(buffer, c.maxLength);
        EXPECT_EQ(std::strlen(buffer), c.kept) << c.sourceLength << " into " << c.maxLength;
        // Nothing past maxLength + 1 bytes is written.
        EXPECT_EQ(buffer[c.maxLength + 1], '#');
    }
}

TEST_F(SplashTest, ClickShowsThePictureAndAClickOnItHidesIt) {
    editor.splash->setText("v1.0");
    clickAt(clickArea);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 1.0f);
    ASSERT_NE(editor.getFrame()->getModalView(), nullptr);
    EXPECT_EQ(editor.getFrame()->getModalView()->getViewSize(), SPLASH_DISPLAY_RECT);
    // One entry for showing; hiding adds a second with the same number, so the listener has to
    // read the control's value to tell them apart.
    EXPECT_EQ(editor.customCalls, std::vector<int32_t>{7});
    EXPECT_EQ(pictureAt(onPicture.h, onPicture.v), 10);

    clickAt(onPicture);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 0.0f);
    EXPECT_EQ(editor.getFrame()->getModalView(), nullptr);
    // Hiding tells the listener too.
    EXPECT_EQ(editor.customCalls, (std::vector<int32_t>{7, 7}));
    EXPECT_NE(pictureAt(onPicture.h, onPicture.v), 10);

    // And it shows again.
    clickAt(clickArea);
    EXPECT_NE(editor.getFrame()->getModalView(), nullptr);
}

TEST_F(SplashTest, TextIsDrawnInsideItsRectangle) {
    editor.splash->setText("WWWWWWWWWWWWWW");
    editor.splash->setTextOffset(CPoint(10, 20));
    clickAt(clickArea);
    CQNVersionSplashScreenView* view =
        dynamic_cast<CQNVersionSplashScreenView*>(editor.getFrame()->getModalView());
    ASSERT_NE(view, nullptr);
    // Picture at (100, 150): 200 by 16 pixels from the offset.
    EXPECT_EQ(view->getTextRect(), CRect(110, 170, 310, 186));
    const FrameImage image = render();
    // Over the picture, every text pixel lies in that rectangle.
    const CRect textRect = view->getTextRect();
    // Both flags are needed: finding nothing outside would also hold if no text had been drawn at
    // all.
    bool inside = false;
    bool outside = false;
    for (long y = SPLASH_DISPLAY_RECT.top; y < SPLASH_DISPLAY_RECT.bottom; ++y) {
        for (long x = SPLASH_DISPLAY_RECT.left; x < SPLASH_DISPLAY_RECT.right; ++x) {
            if (!whitish(image.at(x, y))) continue;
            if (CPoint(x, y).isInside(textRect)) {
                inside = true;
            } else {
                outside = true;
            }
        }
    }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    // Left-aligned: the text starts near the rectangle's left edge.
    bool nearLeft = false;
    // Looks only at the first 12 columns, x from 110 to 121. Centred or right-aligned text could
    // pass the check above and still leave these empty.
    for (long y = textRect.top; y < textRect.bottom; ++y) {
        for (long x = textRect.left; x < textRect.left + 12; ++x)
            nearLeft |= whitish(image.at(x, y));
    }
    EXPECT_TRUE(nearLeft);
}

TEST_F(SplashTest, TransparencyChoosesHowThePictureIsDrawn) {
    struct Case {
        const char* name;
        bool transparent;
        unsigned char alpha;
        int minRed, maxRed;    // the magenta spot's red over a black frame
        int minBlue, maxBlue;  // the picture's blue (210 when opaque)
    };
    // At alpha 128 about half of each colour remains over black: 255 becomes about 128 and 210
    // about 105, each with a margin of 10. The first row also has alpha 128, which has no effect
    // while transparency is off. In the keyed row the spot vanishes but the body keeps its full
    // blue.
    const Case cases[] = {
        {"opaque", false, 128, 255, 255, 210, 210},
        {"keyed transparent", true, 0, 0, 0, 210, 210},
        {"alpha blended at 128", true, 128, 118, 138, 95, 115},
    };
    for (const Case& c : cases) {
        // The previous pass leaves its picture showing, so each case starts from a newly opened
        // editor. The new frame needs the scripted pointer installed again.
        editor.close();
        ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
        installPointer();
        editor.splash->setTransparency(c.transparent);
        editor.splash->setBitmapTransparency(c.alpha);
        clickAt(clickArea);
        const FrameImage image = render();
        const CColor spot = image.at(SPLASH_DISPLAY_RECT.left + 4, SPLASH_DISPLAY_RECT.top + 4);
        const CColor body = image.at(onPicture.h, onPicture.v);
        EXPECT_GE(spot.red, c.minRed) << c.name;
        EXPECT_LE(spot.red, c.maxRed) << c.name;
        EXPECT_GE(body.blue, c.minBlue) << c.name;
        EXPECT_LE(body.blue, c.maxBlue) << c.name;
    }
}

// A frame holds one modal view at a time, so with another in place the splash cannot show its
// picture. Its value still switches between 1 and 0, but the listener is not called and the other
// view stays.
TEST_F(SplashTest, RefusedModalViewStillSetsTheValueButTellsNobody) {
    CFrame* frame = editor.getFrame();
    CView* other = new CView(CRect(0, 0, 10, 10));
    ASSERT_TRUE(frame->setModalView(other));
    CDrawContext* context = new CDrawContext(frame, nullptr, nullptr);
    CPoint where = clickArea;
    // Calls the control directly, since a click sent through the frame would go to the modal view
    // instead.
    editor.splash->mouse(context, where, kLButton);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 1.0f);
    EXPECT_TRUE(editor.customCalls.empty());
    EXPECT_EQ(frame->getModalView(), other);
    // The next click on the control only sets the value back.
    editor.splash->mouse(context, where, kLButton);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 0.0f);
    EXPECT_TRUE(editor.customCalls.empty());
    EXPECT_EQ(frame->getModalView(), other);
    context->forget();
    // The frame has to let go of the view before the test drops its own reference to it.
    frame->setModalView(nullptr);
    other->forget();
}

TEST_F(SplashTest, PictureHidesOnALeftClickOrOneWithUnknownButtons) {
    clickAt(clickArea);
    CView* view = editor.getFrame()->getModalView();
    ASSERT_NE(view, nullptr);
    CDrawContext* context = new CDrawContext(editor.getFrame(), nullptr, nullptr);
    CPoint where = onPicture;
    // A right click, even with Shift, leaves both the picture and the value as they were.
    view->mouse(context, where, kRButton | kShift);
    EXPECT_EQ(editor.getFrame()->getModalView(), view);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 1.0f);
    // -1: the caller did not know the buttons; that counts as a left click.
    view->mouse(context, where, -1);
    // After the hide only the frame is asked; the old view pointer is not used again, as the view
    // may be gone.
    EXPECT_EQ(editor.getFrame()->getModalView(), nullptr);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 0.0f);
    context->forget();
}

// The effect receives a single context click, and the control neither changes its value nor opens
// the picture.
TEST_F(SplashTest, RightClickOnTheControlGoesToTheEffect) {
    script().add(clickArea, kRButton);
    click(clickArea);
    EXPECT_EQ(effect.callbacksWithCode(CALLBACK_CONTEXT_CLICK).size(), 1u);
    EXPECT_FLOAT_EQ(editor.splash->getValue(), 0.0f);
    EXPECT_EQ(editor.getFrame()->getModalView(), nullptr);
}

TEST_F(SplashTest, IsTypeOfNamesTheControlAndItsKitBases) {
    EXPECT_TRUE(editor.splash->isTypeOf("CQNVersionSplashScreen"));
    EXPECT_TRUE(editor.splash->isTypeOf("CSplashScreen"));
    EXPECT_TRUE(editor.splash->isTypeOf("CControl"));
    EXPECT_FALSE(editor.splash->isTypeOf("CQNAnimKnob"));
}

}  // namespace
