// SPDX-License-Identifier: ISC
// The frame: focus, modal view, input routing and edit gestures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GuiTestSupport.h"

using namespace guitest;

namespace {

// The tests feed an offscreen frame of 100 by 100 units with clicks, keys, focus changes and idle
// calls. They read the outcome from counters in the views, from the events the recording editor
// kept and from the frame's pixels. The click helper makes a context on the frame and passes the
// press to mouse, so routing starts where real input would enter. Views given to addView belong to
// the frame, while a view refused or released as modal view is the test's to forget.
struct GuiFrameFixture : OffscreenFrameFixture {
    void click(CPoint where, long buttons = kLButton) {
        CDrawContext context(frame, nullptr, nullptr);
        frame->mouse(&context, where, buttons);
    }
};

}  // namespace

TEST_F(GuiFrameFixture, ClicksGoToTheTopmostViewUnderThePointer) {
    CountedView* below = new CountedView(CRect(0, 0, 50, 50));
    CountedView* above = new CountedView(CRect(25, 25, 75, 75));
    frame->addView(below);
    frame->addView(above);
    // This point lies in both views and the one added later wins; (10, 10) is in the first view
    // alone.
    click(CPoint(30, 30));
    click(CPoint(10, 10));
    click(CPoint(90, 90));  // nothing there
    EXPECT_EQ(above->clicks, 1);
    EXPECT_EQ(below->clicks, 1);
    // Right and bottom edges are outside.
    click(CPoint(50, 10));
    EXPECT_EQ(below->clicks, 1);
}

TEST_F(GuiFrameFixture, DisabledViewsGetNoClicks) {
    CountedView* view = new CountedView(CRect(0, 0, 50, 50));
    frame->addView(view);
    // The view stays in the frame and under the pointer; only the mouse passes it by.
    view->setMouseEnabled(false);
    click(CPoint(10, 10));
    EXPECT_EQ(view->clicks, 0);
}

TEST_F(GuiFrameFixture, AModalViewAloneGetsTheMouseAndASecondIsRefused) {
    CountedView* plain = new CountedView(CRect(0, 0, 100, 100));
    frame->addView(plain);
    CountedView* modal = new CountedView(CRect(20, 20, 40, 40));
    ASSERT_TRUE(frame->setModalView(modal));
    CountedView* second = new CountedView(CRect(0, 0, 10, 10));
    EXPECT_FALSE(frame->setModalView(second));
    EXPECT_EQ(frame->getModalView(), modal);
    // The frame refused this view and so did not take it over, which leaves the test to let it go.
    second->forget();

    click(CPoint(25, 25));
    click(CPoint(80, 80));  // outside the modal view: nobody
    EXPECT_EQ(modal->clicks, 1);
    // Both clicks lie inside the plain view, so a count of 0 shows that a click beside the modal
    // view is dropped and not passed down.
    EXPECT_EQ(plain->clicks, 0);

    // Clearing hands the modal view back to its maker; clicks reach the frame's views again.
    EXPECT_TRUE(frame->setModalView(nullptr));
    EXPECT_EQ(frame->getModalView(), nullptr);
    click(CPoint(80, 80));
    EXPECT_EQ(plain->clicks, 1);
    // Allowed only after the frame has let go of it, or the frame would be left pointing at a
    // freed view.
    modal->forget();
}

TEST_F(GuiFrameFixture, TheModalViewIsDrawnOverTheOthers) {
    CountedView* plain = new CountedView(CRect(0, 0, 100, 100));
    plain->fill = kBlueCColor;
    frame->addView(plain);
    CountedView* modal = new CountedView(CRect(20, 20, 40, 40));
    modal->fill = kGreenCColor;
    frame->setModalView(modal);
    FrameImage image = renderFrame(*frame);
    EXPECT_TRUE(sameColor(image.at(30, 30), kGreenCColor));
    EXPECT_TRUE(sameColor(image.at(10, 10), kBlueCColor));
}

TEST_F(GuiFrameFixture, RemovingTheFocusViewClearsTheFocus) {
    CountedView* view = new CountedView(CRect(0, 0, 10, 10));
    frame->addView(view);
    frame->setFocusView(view);
    EXPECT_EQ(frame->getFocusView(), view);
    // The frame must drop its focus pointer together with the view, or later keys would go to a
    // view it no longer has.
    frame->removeView(view);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(GuiFrameFixture, EditGesturesMakeTheControlTheFocusAndReachTheEditorWithTheTag) {
    COnOffButton* button = new COnOffButton(CRect(0, 0, 10, 10), nullptr, 42, nullptr);
    frame->addView(button);
    // The button has no listener, so both events must reach the editor through the frame.
    button->beginEdit();
    button->endEdit();
    ASSERT_EQ(editor.events.size(), 2u);
    EXPECT_EQ(editor.events[0], "begin 42");
    EXPECT_EQ(editor.events[1], "end 42");
    // The focus as it was when the editor heard of the begin: already on tag 42, so the focus
    // moves before the editor is told.
    EXPECT_EQ(editor.focusAtBegin[0], 42);
    EXPECT_EQ(frame->getFocusView(), button);
}

TEST_F(GuiFrameFixture, KnobModeComesFromTheEditor) {
    EXPECT_EQ(frame->getKnobMode(), kCircularMode);
    // Changed after the frame was made, so the frame must ask its editor each time and not keep an
    // early answer.
    EXPECT_EQ(editor.setKnobMode(kLinearMode), 1);
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
}

namespace {

// Takes keys with the given character only.
class KeyView : public CView {
public:
    KeyView(const CRect& r, int c) : CView(r), character(c) {}
    long onKeyDown(VstKeyCode& key) override {
        // The answer -1 means not taken and 1 means taken. The frame gives the same two answers to
        // its own caller.
        if (key.character != character) return -1;
        ++downs;
        return 1;
    }
    long onKeyUp(VstKeyCode& key) override { return key.character == character ? 1 : -1; }
    int character;
    int downs = 0;
};

}  // namespace

TEST_F(GuiFrameFixture, KeysGoToTheFocusViewFirstAndAnswerOneWhenTaken) {
    KeyView* a = new KeyView(CRect(0, 0, 10, 10), 'a');
    KeyView* alsoA = new KeyView(CRect(10, 0, 20, 10), 'a');
    frame->addView(a);
    frame->addView(alsoA);
    // Both views would take the key. Focusing the one added second shows that the focus goes
    // before the order of adding.
    frame->setFocusView(alsoA);
    // The braces zero every field, so only the character set below tells the keys apart.
    VstKeyCode key{};
    key.character = 'a';
    EXPECT_EQ(frame->onKeyDown(key), 1);
    EXPECT_EQ(alsoA->downs, 1);
    EXPECT_EQ(a->downs, 0);
    EXPECT_EQ(frame->onKeyUp(key), 1);
    // Neither view takes this character, so the frame has to answer -1 for both directions.
    key.character = 'z';
    EXPECT_EQ(frame->onKeyDown(key), -1);
    EXPECT_EQ(frame->onKeyUp(key), -1);
}

TEST_F(GuiFrameFixture, SetSizeResizesTheFrameAndItsImage) {
    // One side grows and the other shrinks, so the image has to follow in both directions.
    EXPECT_TRUE(frame->setSize(160, 30));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 160, 30));
    FrameImage image = renderFrame(*frame);
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.height, 30);
}

TEST_F(GuiFrameFixture, IdleRedrawsOnlyWhatIsDirty) {
    CountedView* left = new CountedView(CRect(0, 0, 50, 100));
    CountedView* right = new CountedView(CRect(50, 0, 100, 100));
    frame->addView(left);
    frame->addView(right);
    frame->idle();  // first full draw
    FrameImage first = captureFrame(*frame);
    EXPECT_TRUE(sameColor(first.at(10, 10), kRedCColor));
    left->fill = kGreenCColor;
    right->fill = kGreenCColor;
    // Both views have a new colour but only this one is marked. The right one would turn green as
    // well if idle redrew everything.
    left->setDirty(true);
    frame->idle();
    FrameImage second = captureFrame(*frame);
    EXPECT_TRUE(sameColor(second.at(10, 10), kGreenCColor));
    EXPECT_TRUE(sameColor(second.at(60, 10), kRedCColor));  // not dirty: not redrawn
    EXPECT_FALSE(frame->isDirty());
}

TEST_F(GuiFrameFixture, WritesTheFrameAsAPngFile) {
    auto* view = new CountedView(CRect(0, 0, 100, 100));
    // Three different channel values, so that swapped channels would show in the file.
    view->fill = MakeCColor(10, 200, 30);
    frame->addView(view);
    std::string path = ::testing::TempDir() + "gui_frame_shot.png";
    ASSERT_TRUE(writeFramePng(*frame, path.c_str()));
    // Read back with cairo's own decoder.
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed read through the surface's status and not by a null pointer, so this
    // comes before any use of the pixels.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 100);
    EXPECT_EQ(cairo_image_surface_get_height(png), 100);
    const uint32_t* first = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
    // Cairo packs a pixel as one 32-bit number with red in bits 16 to 23, then green, then blue,
    // here 0x0AC81E. The mask drops the top byte, which holds alpha or nothing, depending on the
    // format.
    EXPECT_EQ(*first & 0xFFFFFFu, (10u << 16) | (200u << 8) | 30u);
    // The pixel pointer belongs to the surface and ends with it, so it is read before this.
    cairo_surface_destroy(png);
    std::remove(path.c_str());
    EXPECT_FALSE(writeFramePng(*frame, nullptr));
}
