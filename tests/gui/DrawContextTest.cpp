// SPDX-License-Identifier: ISC
// Drawing calls: outlines, fills, ellipses and strings land where they should.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// Each test paints onto a frame that Canvas has filled with opaque black, reads the pixels back
// with captureFrame and compares them with the colours and the box the call should leave. The
// context under test lives in an inner block, so it is gone before the pixels are read. kGround is
// both the fill of Canvas and the colour inkBox skips, so the two must stay the same, and anything
// drawn in black would not count as ink. Rectangles are half-open throughout: right and bottom are
// one past the last pixel.
const CColor kGround = MakeCColor(0, 0, 0, 255);

struct Canvas {
    // Made with neither window nor editor, and held as a member, so its life ends with the Canvas
    // and no test has to forget it.
    CFrame frame{CRect(0, 0, 120, 40), nullptr, nullptr};
    Canvas() {
        CDrawContext context(&frame, nullptr, nullptr);
        context.setFillColor(kGround);
        context.fillRect(CRect(0, 0, 120, 40));
    }
};

// The box around every pixel that differs from the ground; empty when none does.
CRect inkBox(const FrameImage& image) {
    // Starts inside out, (120, 40, 0, 0) for a Canvas, so the first ink pixel sets all four sides.
    // Without ink it stays that way.
    CRect box(image.width, image.height, 0, 0);
    for (long y = 0; y < image.height; ++y)
        for (long x = 0; x < image.width; ++x)
            if (!sameColor(image.at(x, y), kGround)) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                // One past the pixel, to match the half-open rectangles: a single ink pixel at
                // (10, 5) gives the box (10, 5, 11, 6).
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
    return box;
}

}  // namespace

TEST(GuiDrawContext, RectangleOutlineRunsAlongTheInsideEdge) {
    Canvas canvas;
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFrameColor(kRedCColor);
        context.drawRect(CRect(10, 5, 30, 25));
    }
    FrameImage image = captureFrame(canvas.frame);
    EXPECT_TRUE(sameColor(image.at(10, 5), kRedCColor));
    // The last pixel inside: a line laid on the right and bottom coordinates themselves would land
    // on (30, 25) instead.
    EXPECT_TRUE(sameColor(image.at(29, 24), kRedCColor));
    EXPECT_TRUE(sameColor(image.at(20, 5), kRedCColor));
    EXPECT_TRUE(sameColor(image.at(20, 15), kGround));  // inside stays
    EXPECT_EQ(inkBox(image), CRect(10, 5, 30, 25));
}

TEST(GuiDrawContext, EllipseOutlineStaysInItsRectangleAndLeavesTheCornersAndCentre) {
    Canvas canvas;
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFrameColor(kWhiteCColor);
        context.drawEllipse(CRect(10, 5, 40, 35));
    }
    FrameImage image = captureFrame(canvas.frame);
    CRect box = inkBox(image);
    // Bounds and not equality, because a curve's soft edge may fall short of the rectangle but
    // must not spill over it.
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.right, 40);
    EXPECT_LE(box.bottom, 35);
    // The centre is (25, 20) and the radius 15, while this corner is about 21 away.
    EXPECT_TRUE(sameColor(image.at(10, 5), kGround));
    EXPECT_TRUE(sameColor(image.at(25, 20), kGround));
    // Only asks for some ink, since the curve may cover this pixel in part and give a blend of
    // white and black.
    EXPECT_FALSE(sameColor(image.at(25, 5), kGround));  // top of the ellipse
}

TEST(GuiDrawContext, FillsUseTheFillColourExactly) {
    Canvas canvas;
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFillColor(MakeCColor(12, 34, 56));
        context.fillRect(CRect(1, 1, 3, 3));
    }
    FrameImage image = captureFrame(canvas.frame);
    EXPECT_TRUE(sameColor(image.at(1, 1), MakeCColor(12, 34, 56)));
    EXPECT_TRUE(sameColor(image.at(2, 2), MakeCColor(12, 34, 56)));
    // The area from 1 to 3 covers pixels 1 and 2 only.
    EXPECT_TRUE(sameColor(image.at(3, 3), kGround));
}

struct StringCase {
    CHoriTxtAlign align;
    const char* name;
};

class GuiDrawStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(GuiDrawStringTest, InkStaysInTheRectangleInTheFontColourAndFollowsTheAlignment) {
    Canvas canvas;
    const CRect area(20, 10, 100, 30);
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFont(kNormalFont, 0, kNormalFace);
        context.setFontColor(kYellowCColor);
        // The false keeps the rectangle unfilled, so the ink box measures the letters alone.
        context.drawString("Hello", area, false, GetParam().align);
    }
    FrameImage image = captureFrame(canvas.frame);
    CRect box = inkBox(image);
    // Stops here when nothing was drawn, because an inside-out box has no meaning for the checks
    // below.
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left, area.left);
    EXPECT_GE(box.top, area.top);
    EXPECT_LE(box.right, area.right);
    EXPECT_LE(box.bottom, area.bottom);
    // Every ink pixel is the font colour (yellow) at some coverage over black,
    // and the strongest comes close to full.
    int strongest = 0;
    for (long y = box.top; y < box.bottom; ++y)
        for (long x = box.left; x < box.right; ++x) {
            CColor c = image.at(x, y);
            // Coverage scales red and green alike and leaves blue at 0, so half coverage gives
            // about (128, 128, 0). The 1 allows for rounding.
            EXPECT_LE(std::abs(c.red - c.green), 1);
            EXPECT_EQ(c.blue, 0);
            if (c.red > strongest) strongest = c.red;
        }
    EXPECT_GT(strongest, 200);
    // The area is 80 wide. Ink 30 wide would leave about 25 on both sides when centred, but nearly
    // all of the free 50 on one side for the other alignments.
    CCoord leftGap = box.left - area.left;
    CCoord rightGap = area.right - box.right;
    switch (GetParam().align) {
    case kLeftText:
        EXPECT_LT(leftGap, rightGap);
        break;
    case kRightText:
        EXPECT_GT(leftGap, rightGap);
        break;
    case kCenterText:
        // The absolute difference; 3 units are allowed, as ink need not be exactly centred within
        // the measured width of its text.
        EXPECT_LE(leftGap > rightGap ? leftGap - rightGap : rightGap - leftGap, 3);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(GuiAlignments, GuiDrawStringTest,
                         ::testing::Values(StringCase{kLeftText, "left"},
                                           StringCase{kCenterText, "centre"},
                                           StringCase{kRightText, "right"}),
                         [](const ::testing::TestParamInfo<StringCase>& info) {
                             // The text becomes part of the test's name, so it must be unique in
                             // the list and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(GuiDrawContext, AStringTooLongForItsRectangleIsCutAtTheRectangle) {
    Canvas canvas;
    const CRect area(10, 10, 40, 26);
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFontColor(kWhiteCColor);
        context.setFont(kNormalFontVeryBig);
        context.drawString("a very long line of text", area, false, kLeftText);
    }
    CRect box = inkBox(captureFrame(canvas.frame));
    EXPECT_GE(box.left, area.left);
    EXPECT_LE(box.right, area.right);
    EXPECT_GE(box.top, area.top);
    EXPECT_LE(box.bottom, area.bottom);
}

TEST(GuiDrawContext, OpaqueStringsFillTheirRectangleFirst) {
    Canvas canvas;
    {
        CDrawContext context(&canvas.frame, nullptr, nullptr);
        context.setFillColor(kBlueCColor);
        // The last argument asks for the opaque form, which paints the area in the fill colour;
        // (4, 4) is its last pixel and (5, 5) lies just outside.
        context.drawString("", CRect(0, 0, 5, 5), true);
    }
    FrameImage image = captureFrame(canvas.frame);
    EXPECT_TRUE(sameColor(image.at(4, 4), kBlueCColor));
    EXPECT_TRUE(sameColor(image.at(5, 5), kGround));
}
