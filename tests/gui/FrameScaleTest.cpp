// SPDX-License-Identifier: ISC
// Frames at a scale factor, 2x bitmaps, overlay views, hover reports and the
// value read-out, offscreen.
#include <gtest/gtest.h>

#include <vector>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// An editor that records what the frame says about the pointer.
class HoverEditor : public RecordingEditor {
public:
    // Keeps null reports too, as they say that the pointer is over no view.
    void onMouseOverView(CView* view) override { hovered.push_back(view); }
    std::vector<CView*> hovered;
};

// Has the shape makePng asks for, colour by pixel position; ignoring the position gives a plain
// image.
CColor red(int, int) {
    return kRedCColor;
}
CColor blue(int, int) {
    return kBlueCColor;
}

struct ScaledFrame {
    HoverEditor editor;
    CFrame* frame;
    explicit ScaledFrame(double scale, CCoord side = 50) {
        // Set before the frame is made, so that the frame meets an editor that already has its
        // scale.
        editor.setScaleFactor(scale);
        frame = new CFrame(CRect(0, 0, side, side), nullptr, &editor);
        editor.attach(frame);
        frame->setBackgroundColor(kBlackCColor);
    }
    ~ScaledFrame() {
        // The destructor's body runs before the members go, so the frame is let go while the
        // editor it points to still exists. The editor's own pointer is cleared after that.
        frame->forget();
        editor.attach(nullptr);
    }
};

struct ScaleCase {
    double scale;
    long pixels;  // of a 50-unit frame
};

class GuiFrameScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GuiFrameScale, DrawsEachUnitOverScalePixels) {
    ScaledFrame f(GetParam().scale);
    CountedView* view = new CountedView(CRect(10, 10, 20, 20));
    f.frame->addView(view);
    const FrameImage image = renderFrame(*f.frame);
    EXPECT_EQ(f.frame->getScale(), GetParam().scale);
    // The size stays in units whatever the scale; only the image grows.
    EXPECT_EQ(f.frame->getViewSize(), CRect(0, 0, 50, 50));
    // Stops on a wrong size, because the reads below count on an image this large.
    ASSERT_EQ(image.width, GetParam().pixels);
    ASSERT_EQ(image.height, GetParam().pixels);
    // At 1.5 the view covers pixels 15 to 29. The points are then (16, 16) and (28, 28) for red,
    // (31, 22) and (13, 22) for black. They keep a pixel or so away from the edges, where a
    // fractional scale may blend colours.
    const double s = GetParam().scale;
    // Inside the view's scaled square red, just outside it black.
    EXPECT_TRUE(sameColor(image.at(static_cast<long>(10 * s) + 1, static_cast<long>(10 * s) + 1),
                          kRedCColor));
    EXPECT_TRUE(sameColor(image.at(static_cast<long>(20 * s) - 2, static_cast<long>(20 * s) - 2),
                          kRedCColor));
    EXPECT_TRUE(sameColor(image.at(static_cast<long>(20 * s) + 1, static_cast<long>(15 * s)),
                          kBlackCColor));
    EXPECT_TRUE(sameColor(image.at(static_cast<long>(10 * s) - 2, static_cast<long>(15 * s)),
                          kBlackCColor));
}

INSTANTIATE_TEST_SUITE_P(Gui, GuiFrameScale,
                         ::testing::Values(ScaleCase{1.0, 50}, ScaleCase{1.5, 75},
                                           ScaleCase{2.0, 100}));

TEST(GuiFrameScale, AnEditorScaleOutOfReasonIsOne) {
    // A factor of 9 is refused and 1 is used, so the image is 50 pixels wide and not 450.
    ScaledFrame f(9.0);
    EXPECT_EQ(f.frame->getScale(), 1.0);
    EXPECT_EQ(renderFrame(*f.frame).width, 50);
}

class GuiSharpBitmap : public ::testing::Test {
protected:
    // Runs once for the whole suite. The two sizes of 7100 differ in colour, so a drawn pixel
    // tells which one was taken; 7101 has no @2x partner and serves the fallback test.
    static void SetUpTestSuite() {
        registerImage("bmp07100.png", makePng(4, 6, red));
        registerImage("bmp07100@2x.png", makePng(8, 12, blue));
        registerImage("bmp07101.png", makePng(4, 6, red));
    }
};

TEST_F(GuiSharpBitmap, TheTwoTimesImageIsMeasuredInUnits) {
    CBitmap* sharp = CBitmap::forScale(7100, 2.0);
    EXPECT_EQ(sharp->getPixelScale(), 2.0);
    // The image is 8 by 12 pixels; divided by its pixel scale of 2 that makes 4 by 6 units, the
    // same as the plain one.
    EXPECT_EQ(sharp->getWidth(), 4);
    EXPECT_EQ(sharp->getHeight(), 6);
    // forScale hands out a reference that the caller must give back.
    sharp->forget();
}

TEST_F(GuiSharpBitmap, OneTimesFramesAndMissingTwoTimesImagesTakeThePlainOne) {
    CBitmap* plain = CBitmap::forScale(7100, 1.0);
    EXPECT_EQ(plain->getPixelScale(), 1.0);
    EXPECT_EQ(plain->getWidth(), 4);
    plain->forget();
    CBitmap* onlyPlain = CBitmap::forScale(7101, 2.0);
    EXPECT_EQ(onlyPlain->getPixelScale(), 1.0);
    EXPECT_EQ(onlyPlain->getWidth(), 4);
    onlyPlain->forget();
}

TEST_F(GuiSharpBitmap, DrawsItsOwnPixelsIntoATwoTimesFrame) {
    // Ten units at scale 2 make the 20 pixels checked below.
    ScaledFrame f(2.0, 10);
    CBitmap* sharp = CBitmap::forScale(7100, 2.0);
    CView* view = new CView(CRect(2, 2, 6, 8));
    view->setBackground(sharp);
    // The view holds the bitmap from here on; the drawing further down still needs it.
    sharp->forget();
    f.frame->addView(view);
    const FrameImage image = renderFrame(*f.frame);
    ASSERT_EQ(image.width, 20);
    // The view's 4 x 6 units are 8 x 12 blue pixels from (4, 4).
    EXPECT_TRUE(sameColor(image.at(4, 4), kBlueCColor));
    // The last blue pixel, 4 + 8 - 1 across and 4 + 12 - 1 down. The next two checks look one
    // pixel beyond the right and the left edge.
    EXPECT_TRUE(sameColor(image.at(11, 15), kBlueCColor));
    EXPECT_TRUE(sameColor(image.at(12, 15), kBlackCColor));
    EXPECT_TRUE(sameColor(image.at(3, 4), kBlackCColor));
}

struct GuiOverlay : OffscreenFrameFixture {};

TEST_F(GuiOverlay, IsDrawnOverTheChildrenButIsNoChildAndTakesNoClick) {
    CountedView* child = new CountedView(CRect(0, 0, 40, 40));
    frame->addView(child);
    CountedView* overlay = new CountedView(CRect(10, 10, 20, 20));
    overlay->fill = kGreenCColor;
    ASSERT_TRUE(frame->addOverlayView(overlay));
    EXPECT_EQ(frame->getNbViews(), 1);
    EXPECT_EQ(frame->getNbOverlayViews(), 1);
    EXPECT_FALSE(frame->addOverlayView(overlay));  // attached already
    const FrameImage image = renderFrame(*frame);
    EXPECT_TRUE(sameColor(image.at(15, 15), kGreenCColor));
    EXPECT_TRUE(sameColor(image.at(5, 5), kRedCColor));
    // The point is inside the overlay as well, yet the search for a view finds the child beneath
    // it.
    EXPECT_EQ(frame->getViewAt(CPoint(15, 15)), child);
    CPoint where(15, 15);
    frame->mouse(nullptr, where, kLButton);
    EXPECT_EQ(child->clicks, 1);
    EXPECT_EQ(overlay->clicks, 0);
}

TEST_F(GuiOverlay, ADirtyOverlayIsRedrawnAtIdle) {
    CountedView* overlay = new CountedView(CRect(10, 10, 20, 20));
    frame->addOverlayView(overlay);
    frame->draw();
    EXPECT_FALSE(frame->isDirty());
    overlay->fill = kBlueCColor;
    overlay->setDirty(true);
    // An overlay is not counted among the children, but its dirt must still show in the frame, or
    // idle would have no reason to redraw.
    EXPECT_TRUE(frame->isDirty());
    frame->idle();
    EXPECT_TRUE(sameColor(captureFrame(*frame).at(15, 15), kBlueCColor));
}

// The two views leave a gap from 40 to 60 where the pointer is over neither. SetUp gives both to
// the frame, so the fixture does not free them.
struct GuiHover : ::testing::Test {
    ScaledFrame f{1.0, 100};
    CountedView* left = new CountedView(CRect(0, 0, 40, 40));
    CountedView* right = new CountedView(CRect(60, 0, 100, 40));
    void SetUp() override {
        f.frame->addView(left);
        f.frame->addView(right);
    }
};

TEST_F(GuiHover, TellsTheEditorEachChangeOfTheViewUnderThePointer) {
    f.frame->onMouseMoved(CPoint(10, 10));
    f.frame->onMouseMoved(CPoint(12, 10));  // same view: nothing new
    f.frame->onMouseMoved(CPoint(50, 10));  // between the views
    f.frame->onMouseMoved(CPoint(70, 10));
    f.frame->onMouseExited();
    // Five calls make four reports: the second move stays in the left view, and leaving the frame
    // counts as a change to no view.
    const std::vector<CView*> expected{left, nullptr, right, nullptr};
    EXPECT_EQ(f.editor.hovered, expected);
    EXPECT_EQ(f.frame->getMouseOverView(), nullptr);
}

TEST_F(GuiHover, AClickOrWheelCountsAsWhereThePointerIs) {
    CPoint where(70, 10);
    // No move comes first, so the click alone must update the view under the pointer.
    f.frame->mouse(nullptr, where, kLButton);
    EXPECT_EQ(f.frame->getMouseOverView(), right);
    f.frame->onWheel(nullptr, CPoint(10, 10), 1.f);
    EXPECT_EQ(f.frame->getMouseOverView(), left);
}

TEST_F(GuiHover, ARemovedViewIsNoLongerUnderThePointer) {
    f.frame->onMouseMoved(CPoint(10, 10));
    f.frame->removeView(left);
    EXPECT_EQ(f.frame->getMouseOverView(), nullptr);
    // The list still holds the address of the removed view from the first report; only the newest
    // entry matters here.
    EXPECT_EQ(f.editor.hovered.back(), nullptr);
}

struct GuiReadout : OffscreenFrameFixture {
    CValueReadout* readout = new CValueReadout(CRect(0, 0, 100, 16));
    void SetUp() override {
        // The base's set-up has to come first, since the lines below use the frame.
        OffscreenFrameFixture::SetUp();
        frame->setBackgroundColor(MakeCColor(40, 42, 48, 255));
        frame->addOverlayView(readout);
    }
    // Walks the pixels of a and uses the same index in b, so both images must have the same size.
    int changedPixels(const FrameImage& a, const FrameImage& b) {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
        return n;
    }
};

TEST_F(GuiReadout, ShowsItsTextAndNothingWhenEmpty) {
    const FrameImage before = renderFrame(*frame);
    readout->setText("EQ Gain: 1.5 dB");
    EXPECT_TRUE(readout->isShowing());
    const FrameImage shown = renderFrame(*frame);
    // The read-out covers 1600 pixels, so more than 200 changed ones mean a visible share of it.
    EXPECT_GT(changedPixels(before, shown), 200);
    // Light text on the dark box: some pixels are bright.
    int bright = 0;
    for (long x = 0; x < 100; ++x)
        for (long y = 0; y < 16; ++y) bright += shown.at(x, y).red > 180 ? 1 : 0;
    // The background's red is 40, far below the limit of 180, so it cannot add to this count.
    EXPECT_GT(bright, 20);
    readout->setText(nullptr);
    EXPECT_FALSE(readout->isShowing());
    // Null text must leave no trace: the picture equals the one taken before any text was set.
    EXPECT_EQ(changedPixels(before, renderFrame(*frame)), 0);
}

TEST_F(GuiReadout, RedrawsOnlyWhenTheTextChanges) {
    readout->setText("a");
    // Drawing clears the dirty mark, so what the next check sees comes from the second setText
    // alone.
    frame->draw();
    readout->setText("a");
    EXPECT_FALSE(readout->isDirty());
    readout->setText("b");
    EXPECT_TRUE(readout->isDirty());
}

}  // namespace
