// SPDX-License-Identifier: ISC
// Bitmaps: loading embedded images by id, and the three ways of drawing them.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// Checks how bitmaps are found by id and what each way of drawing leaves in the frame. Most
// drawing tests go through drawQuad, which paints a row of four pixels (opaque magenta, opaque
// blue, half-covering red, fully clear) over green and returns the result. The expected colours
// come from over, which does the blending sum separately from the toolkit. Images are registered
// under names built from their ids, so tests that need different pictures use different ids.
CColor quad(int x, int) {
    switch (x) {
    case 0:
        return MakeCColor(255, 0, 255, 255);  // the transparent colour
    case 1:
        return MakeCColor(0, 0, 255, 255);
    case 2:
        return MakeCColor(255, 0, 0, 128);
    default:
        return MakeCColor(0, 0, 0, 0);
    }
}

CColor solid(int, int) {
    return MakeCColor(10, 20, 30, 255);
}

// dst under src at coverage a (0..1), as compositing defines it.
CColor over(CColor src, CColor dst, double a) {
    auto mix = [a](int s, int d) {
        return static_cast<unsigned char>(s * a + d * (1.0 - a) + 0.5);
    };
    return MakeCColor(mix(src.red, dst.red), mix(src.green, dst.green), mix(src.blue, dst.blue),
                      255);
}

// Green shares no channel with the magenta, blue and red of the test image, so ground showing
// through is easy to tell from the image.
const CColor kGround = MakeCColor(0, 255, 0, 255);

enum class Mode { Plain, Transparent, AlphaBlend };

// Draws the 4 x 1 test image over green and answers the four resulting pixels.
std::vector<CColor> drawQuad(Mode mode, CColor transparent = kMagentaCColor) {
    // The name must carry the id used below, padded to five digits, or the bitmap would come out
    // empty.
    registerImage("bmp07200.png", makePng(4, 1, quad));
    CFrame frame(CRect(0, 0, 4, 1), nullptr, nullptr);
    CBitmap bitmap(7200);
    // Set for all three modes, although plain drawing and alpha blending are expected to draw this
    // colour like any other.
    bitmap.setTransparentColor(transparent);
    {
        CDrawContext context(&frame, nullptr, nullptr);
        context.setFillColor(kGround);
        context.fillRect(CRect(0, 0, 4, 1));
        CRect all(0, 0, 4, 1);
        if (mode == Mode::Plain) bitmap.draw(&context, all);
        if (mode == Mode::Transparent) bitmap.drawTransparent(&context, all);
        // The 128 is out of 255 and fades the image as a whole, on top of each pixel's own alpha.
        if (mode == Mode::AlphaBlend) bitmap.drawAlphaBlend(&context, all, CPoint(0, 0), 128);
    }
    FrameImage image = captureFrame(frame);
    return {image.at(0, 0), image.at(1, 0), image.at(2, 0), image.at(3, 0)};
}

}  // namespace

TEST(GuiBitmap, LoadsTheEmbeddedPngNamedAfterItsId) {
    // Id 5 is padded to five digits. Width and height differ so that swapping them would be
    // noticed.
    registerImage("bmp00005.png", makePng(7, 3, solid));
    CBitmap bitmap(5);
    EXPECT_TRUE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 7);
    EXPECT_EQ(bitmap.getHeight(), 3);
    EXPECT_EQ(bitmap.getResourceID(), 5);
}

TEST(GuiBitmap, MissingOrUnreadableImagesGiveAnEmptyBitmapThatDrawsNothing) {
    registerImage("bmp07101.bmp", makePng(4, 4, solid));  // only png is decoded
    registerImage("bmp07102.png", std::vector<unsigned char>{'n', 'o', 't', 'p', 'n', 'g'});
    // Four ways to fail: 7100 has no image, 7101 has good data under an extension that is not
    // decoded, 7102 has the right name but unreadable data, and -3 is a negative id.
    for (long id : {7100L, 7101L, 7102L, -3L}) {
        SCOPED_TRACE(id);
        CBitmap bitmap(id);
        EXPECT_FALSE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.getWidth(), 0);
        EXPECT_EQ(bitmap.getHeight(), 0);
        CFrame frame(CRect(0, 0, 4, 4), nullptr, nullptr);
        {
            CDrawContext context(&frame, nullptr, nullptr);
            context.setFillColor(kGround);
            context.fillRect(CRect(0, 0, 4, 4));
            bitmap.draw(&context, CRect(0, 0, 4, 4));
            bitmap.drawTransparent(&context, CRect(0, 0, 4, 4));
            bitmap.drawAlphaBlend(&context, CRect(0, 0, 4, 4));
        }
        // The pixel lies inside the rectangle all three calls were given, so anything drawn would
        // have replaced the green.
        EXPECT_TRUE(sameColor(captureFrame(frame).at(1, 1), kGround));
    }
}

TEST(GuiBitmap, PngIsTriedBeforeTheOtherExtensions) {
    // The bmp and jpg entries hold two bytes each, too little for a picture, so a width of 2 has
    // to come from the png.
    registerImage("bmp07104.bmp", std::vector<unsigned char>{'B', 'M'});
    registerImage("bmp07104.jpg", std::vector<unsigned char>{0xFF, 0xD8});
    registerImage("bmp07104.png", makePng(2, 2, solid));
    CBitmap bitmap(7104);
    EXPECT_EQ(bitmap.getWidth(), 2);
}

TEST(GuiBitmap, LaterRegistrationsOfANameWin) {
    registerImage("bmp07105.png", makePng(3, 3, solid));
    registerImage("bmp07105.png", makePng(5, 2, solid));
    // The two registrations differ in both dimensions, so the size shows which one was used.
    CBitmap bitmap(7105);
    EXPECT_EQ(bitmap.getWidth(), 5);
    EXPECT_EQ(bitmap.getHeight(), 2);
}

TEST(GuiBitmap, PlainDrawingComposesTheImagesOwnAlpha) {
    std::vector<CColor> px = drawQuad(Mode::Plain);
    // Magenta survives here although it is set as the transparent colour; plain drawing looks at
    // alpha alone.
    EXPECT_TRUE(sameColor(px[0], MakeCColor(255, 0, 255)));
    EXPECT_TRUE(sameColor(px[1], MakeCColor(0, 0, 255)));
    // Red covers 128 / 255 of the pixel, about (128, 127, 0); the last argument leaves room for a
    // rounding difference of 1.
    EXPECT_TRUE(sameColor(px[2], over(MakeCColor(255, 0, 0), kGround, 128 / 255.0), 1));
    EXPECT_TRUE(sameColor(px[3], kGround));
}

TEST(GuiBitmap, TransparentDrawingLeavesOutTheTransparentColour) {
    std::vector<CColor> px = drawQuad(Mode::Transparent);
    EXPECT_TRUE(sameColor(px[0], kGround));
    EXPECT_TRUE(sameColor(px[1], MakeCColor(0, 0, 255)));
    EXPECT_TRUE(sameColor(px[2], over(MakeCColor(255, 0, 0), kGround, 128 / 255.0), 1));
    // Another transparent colour cuts out that colour instead.
    std::vector<CColor> blueCut = drawQuad(Mode::Transparent, MakeCColor(0, 0, 255));
    // With blue as the transparent colour, magenta is an ordinary opaque pixel again.
    EXPECT_TRUE(sameColor(blueCut[0], MakeCColor(255, 0, 255)));
    EXPECT_TRUE(sameColor(blueCut[1], kGround));
}

TEST(GuiBitmap, AlphaBlendingFadesTheWholeImage) {
    std::vector<CColor> px = drawQuad(Mode::AlphaBlend);
    double a = 128 / 255.0;
    EXPECT_TRUE(sameColor(px[0], over(MakeCColor(255, 0, 255), kGround, a), 1));
    EXPECT_TRUE(sameColor(px[1], over(MakeCColor(0, 0, 255), kGround, a), 1));
    // The two coverages multiply: 128 / 255 squared is about 0.252, which gives roughly (64, 191,
    // 0). Magenta above is faded but not cut out.
    EXPECT_TRUE(sameColor(px[2], over(MakeCColor(255, 0, 0), kGround, a * (128 / 255.0)), 1));
    EXPECT_TRUE(sameColor(px[3], kGround));
}

TEST(GuiBitmap, DrawsFromTheSourceOffsetIntoTheRectangleOnly) {
    registerImage("bmp07201.png", makeFilmStripPng(3, 2, 2));
    CBitmap strip(7201);
    CFrame frame(CRect(0, 0, 6, 6), nullptr, nullptr);
    {
        CDrawContext context(&frame, nullptr, nullptr);
        context.setFillColor(kGround);
        context.fillRect(CRect(0, 0, 6, 6));
        // Pictures are 2 pixels high and stacked downwards, so a source offset of 4 starts at
        // index 4 / 2 = 2.
        strip.draw(&context, CRect(3, 3, 5, 5), CPoint(0, 4));  // the third picture
    }
    FrameImage image = captureFrame(frame);
    EXPECT_EQ(stripIndexOf(image.at(3, 3)), 2);
    EXPECT_EQ(stripIndexOf(image.at(4, 4)), 2);
    // Right and bottom edges are exclusive: the rectangle from 3 to 5 covers pixels 3 and 4, so
    // (5, 5) keeps the ground, as does (2, 3) to its left.
    EXPECT_TRUE(sameColor(image.at(5, 5), kGround));
    EXPECT_TRUE(sameColor(image.at(2, 3), kGround));
}
