// SPDX-License-Identifier: ISC
// Parameter highlighting: the palette, outlines drawn by the controls, font
// colours of text displays, stored types and the hit test.
#include "SyntheticImages.h"
#include "TestEditor.h"

using namespace VSTGUI;

namespace {

// These tests set a highlight type on a parameter through the editor and check how its controls
// show it. Knob, slider and button draw an outline, which is mostly checked by rendering the frame
// and probing pixels, while text displays change their font colour. The type is stored per
// parameter index, so controls that share a parameter change together. The last test covers the
// lookup from a point to a parameter.
class HighlightTest : public EditorTest {
protected:
    // True when some pixel of the area shows exactly the colour.
    static bool anyPixel(const FrameImage& image, const CRect& area, CColor color) {
        // Right and bottom are exclusive, so an area of (10, 100, 38, 101) is the single row 100
        // from column 10 to 37.
        for (long y = area.top; y < area.bottom; ++y) {
            for (long x = area.left; x < area.right; ++x) {
                if (image.at(x, y) == color) return true;
            }
        }
        return false;
    }
    // True when some pixel of the area is mostly red (an anti-aliased red outline).
    static bool anyReddish(const FrameImage& image, const CRect& area) {
        for (long y = area.top; y < area.bottom; ++y) {
            for (long x = area.left; x < area.right; ++x) {
                // Only the red channel is read, so white or amber would count as well. The helper
                // suits tests that highlight in red.
                if (image.at(x, y).red > 128) return true;
            }
        }
        return false;
    }
};

TEST_F(HighlightTest, PaletteGivesEachTypeItsColour) {
    struct Case {
        int32_t type;
        CColor color;
    };
    // Types outside the palette, above or below it, fall back to the same white as type 0.
    const Case cases[] = {
        {HIGHLIGHT_NONE, MakeCColor(255, 255, 255, 255)},
        {HIGHLIGHT_RED, MakeCColor(255, 0, 0, 255)},
        {HIGHLIGHT_GREEN, MakeCColor(0, 255, 0, 255)},
        {HIGHLIGHT_BLUE, MakeCColor(0, 153, 255, 255)},
        {HIGHLIGHT_AMBER, MakeCColor(255, 204, 0, 255)},
        {7, MakeCColor(255, 255, 255, 255)},
        {-1, MakeCColor(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.getHighlightColor(c.type), c.color) << "type " << c.type;
}

TEST_F(HighlightTest, RectangleOutlineRunsAlongTheInsideOfItsRectangle) {
    editor.setControlHighlight(3, HIGHLIGHT_AMBER);
    const FrameImage image = render();
    const CColor amber = MakeCColor(255, 204, 0, 255);
    // Button at (10, 100), outline (0, 0, 28, 28): pixels 10 ... 37 and 100 ... 127.
    struct Probe {
        long x, y;
        bool outline;
    };
    // The first eight probes are the corners and a point on each edge. The others lie one pixel
    // beyond the right and bottom edges, one pixel inside the top and left edges, and in the
    // middle, which proves an outline exactly one pixel wide.
    const Probe probes[] = {{10, 100, true},  {37, 100, true},  {10, 127, true},  {37, 127, true},
                            {24, 100, true},  {10, 113, true},  {24, 127, true},  {37, 113, true},
                            {38, 100, false}, {10, 128, false}, {24, 101, false}, {11, 113, false},
                            {24, 113, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(image.at(p.x, p.y) == amber, p.outline) << p.x << "," << p.y;
        // Off the outline the button's picture must still show, so a stray colour there fails too.
        if (!p.outline) {
            EXPECT_GE(pictureIndexOf(image.at(p.x, p.y)), 0) << p.x << "," << p.y;
        }
    }
}

TEST_F(HighlightTest, EllipseOutlineTouchesTheEdgeMiddlesButNotTheCorners) {
    // The outline rectangle is relative to the knob, so it moves by (10, 10) to run from 11 to 49.
    // With 49 exclusive, the last row and column are 48, which is where the bottom and right
    // probes look.
    editor.setControlHighlight(0, HIGHLIGHT_RED);
    const FrameImage image = render();
    // Knob at (10, 10), outline rectangle (1, 1, 39, 39): (11, 11) to (49, 49).
    EXPECT_TRUE(anyReddish(image, CRect(29, 11, 32, 12)));   // top
    EXPECT_TRUE(anyReddish(image, CRect(29, 48, 32, 49)));   // bottom
    EXPECT_TRUE(anyReddish(image, CRect(11, 29, 12, 32)));   // left
    EXPECT_TRUE(anyReddish(image, CRect(48, 29, 49, 32)));   // right
    EXPECT_FALSE(anyReddish(image, CRect(11, 11, 15, 15)));  // corners
    EXPECT_FALSE(anyReddish(image, CRect(45, 45, 49, 49)));
    EXPECT_FALSE(anyReddish(image, CRect(20, 20, 40, 40)));  // inside
    EXPECT_FALSE(anyReddish(image, CRect(10, 10, 50, 11)));  // outside the outline rectangle
    // The picture still shows inside.
    EXPECT_EQ(pictureIndexOf(image.at(30, 30)), 12);
}

TEST_F(HighlightTest, NoOutlineForTypeZeroUnknownShapesOrDisabledHighlighting) {
    struct Case {
        const char* name;
        bool enabled;
        int32_t shape;
        int32_t type;
    };
    // Each case has a single reason for drawing nothing: the type, an unknown shape above or below
    // the valid ones, or the switch.
    const Case cases[] = {{"type 0", true, HIGHLIGHT_ELLIPSE, HIGHLIGHT_NONE},
                          {"shape 2", true, 2, HIGHLIGHT_RED},
                          {"shape -1", true, -1, HIGHLIGHT_RED},
                          {"not enabled", false, HIGHLIGHT_RECTANGLE, HIGHLIGHT_RED}};
    for (const Case& c : cases) {
        // Turning the highlight on first means the type 0 case has to remove an existing outline,
        // not merely avoid drawing a new one.
        editor.setControlHighlight(0, HIGHLIGHT_RED);
        editor.knob->setHighlighting(c.enabled, CRect(1, 1, 39, 39), c.shape);
        editor.setControlHighlight(0, c.type);
        EXPECT_FALSE(anyReddish(render(), KNOB_RECT)) << c.name;
        // Everything is stored even when nothing is drawn.
        EXPECT_EQ(editor.knob->getHighlightShape(), c.shape) << c.name;
        // The on state follows the type alone. An unknown shape or disabled highlighting leaves it
        // on although no outline appears.
        EXPECT_EQ(editor.knob->isHighlightOn(), c.type != HIGHLIGHT_NONE) << c.name;
    }
}

TEST_F(HighlightTest, UnknownTypeShowsAWhiteOutline) {
    editor.setControlHighlight(3, 7);
    // An unknown type counts as on. It shares its white with type 0, but type 0 draws no outline.
    EXPECT_TRUE(editor.button->isHighlightOn());
    // The area is the top row of the button's outline only, so white pixels elsewhere in the
    // picture cannot satisfy the check.
    EXPECT_TRUE(anyPixel(render(), CRect(10, 100, 38, 101), kWhiteCColor));
}

TEST_F(HighlightTest, TextDisplaysTakeTheColourAsFontColour) {
    // Registered with type 0: white.
    EXPECT_EQ(editor.label->getFontColor(), kWhiteCColor);
    EXPECT_EQ(editor.textEdit->getFontColor(), kWhiteCColor);
    // Parameter 1 has two controls, the label and the slider, and this one call must reach both.
    editor.setControlHighlight(1, HIGHLIGHT_GREEN);
    editor.setControlHighlight(2, HIGHLIGHT_BLUE);
    EXPECT_EQ(editor.label->getFontColor(), kGreenCColor);
    EXPECT_EQ(editor.textEdit->getFontColor(), MakeCColor(0, 153, 255, 255));
    // The slider shares parameter 1 and shows it as an outline.
    EXPECT_TRUE(editor.slider->isHighlightOn());
    EXPECT_EQ(editor.slider->getHighlightColor(), kGreenCColor);
    // Type 0 resets the two kinds of control differently: the label's font goes back to white, and
    // the slider's outline is switched off.
    editor.setControlHighlight(1, HIGHLIGHT_NONE);
    EXPECT_EQ(editor.label->getFontColor(), kWhiteCColor);
    EXPECT_FALSE(editor.slider->isHighlightOn());
}

TEST_F(HighlightTest, OnlyIndexesOfTheParameterTableAreStored) {
    struct Case {
        int32_t index;
        bool stored;
    };
    // 65536 shares its low 16 bits with parameter 0 and must not touch it.
    const Case cases[] = {{65536, false}, {-1, false}, {4, false}, {3, true}, {0, true}};
    for (const Case& c : cases) {
        // Both ends of the table are cleared first, so a highlight left by the previous case
        // cannot hide a wrong write.
        editor.setControlHighlight(0, HIGHLIGHT_NONE);
        editor.setControlHighlight(3, HIGHLIGHT_NONE);
        editor.setControlHighlight(c.index, HIGHLIGHT_AMBER);
        // The knob has index 0 and the button index 3, the first and last of the table. An index
        // cut to 16 bits would turn 65536 into 0 and light the knob, and one clamped to the table
        // would turn 4 into 3 and light the button.
        const bool knobChanged = editor.knob->isHighlightOn();
        const bool buttonChanged = editor.button->isHighlightOn();
        EXPECT_EQ(knobChanged, c.index == 0) << "index " << c.index;
        EXPECT_EQ(buttonChanged, c.index == 3) << "index " << c.index;
        // The type is read back only for valid indexes. For the others the test checks that
        // nothing else changed.
        if (c.stored) {
            EXPECT_EQ(editor.getHighlightType(c.index), HIGHLIGHT_AMBER);
        }
        EXPECT_EQ(editor.getHighlightType(0), c.index == 0 ? HIGHLIGHT_AMBER : HIGHLIGHT_NONE);
    }
}

TEST_F(HighlightTest, HighlightSurvivesClosingAndReopening) {
    editor.setControlHighlight(0, HIGHLIGHT_BLUE);
    // The type has to outlive the frame, because it is not set again after the reopen.
    editor.close();
    ASSERT_TRUE(editor.open(TEST_PARENT_WINDOW));
    EXPECT_TRUE(editor.knob->isHighlightOn());
    EXPECT_EQ(editor.knob->getHighlightColor(), MakeCColor(0, 153, 255, 255));
    // The button was never highlighted, so reopening must not spread the colour to other
    // parameters.
    EXPECT_FALSE(editor.button->isHighlightOn());
}

TEST_F(HighlightTest, OutlineDrawingLeavesTheFrameColourAsFound) {
    editor.setControlHighlight(0, HIGHLIGHT_RED);
    // The test creates this context itself and therefore has to release it at the end.
    CDrawContext* context = new CDrawContext(editor.getFrame(), nullptr, nullptr);
    // This colour is in no highlight palette entry, so a colour left behind by the outline cannot
    // be mistaken for it.
    const CColor before = MakeCColor(1, 2, 3, 4);
    context->setFrameColor(before);
    editor.knob->draw(context);
    EXPECT_EQ(context->getFrameColor(), before);
    // The cast selects the base class's draw that takes a rectangle, so both ways of drawing are
    // checked for restoring the colour.
    static_cast<CQNExtendedControl*>(editor.knob)->draw(context, KNOB_RECT);
    EXPECT_EQ(context->getFrameColor(), before);
    context->forget();
}

TEST_F(HighlightTest, PointFindsTheFirstRegisteredParameterControl) {
    CFrame* frame = editor.getFrame();
    // Two overlapping parameter controls, and a clip indicator over a third.
    editor.addControl(frame, new CControl(CRect(200, 200, 250, 250), &editor, 2));
    editor.addControl(frame, new CControl(CRect(220, 220, 270, 270), &editor, 3));
    editor.addControl(frame, new CControl(CRect(300, 200, 340, 240), &editor, CLIP_TAG));
    editor.addControl(frame, new CControl(CRect(300, 200, 340, 240), &editor, 1));
    struct Case {
        int32_t x, y;
        int32_t index;
    };
    // Edges count as inside on all four sides, unlike in the pixel areas above: 50 still hits the
    // knob and 51 misses it. The point (250, 250) is on the last edge of the control for parameter
    // 2 and inside the one for 3, and the earlier registration wins. The clip indicator was
    // registered before the control beneath it, but the search passes over it because it has no
    // parameter. A miss gives -1.
    const Case cases[] = {
        {30, 30, 0},    {50, 50, 0},   {10, 10, 0},    // knob, edges included
        {51, 30, -1},   {390, 10, -1},                 // nothing there
        {130, 110, -1},                                // the meter alone
        {230, 230, 2},  {260, 260, 3}, {250, 250, 2},  // overlap: first registered
        {320, 220, 1},                                 // past the clip indicator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor.getParameterIndexFromPoint(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

}  // namespace
