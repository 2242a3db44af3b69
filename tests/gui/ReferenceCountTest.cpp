// SPDX-License-Identifier: ISC
// Reference counting and ownership of views and bitmaps.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace guitest;

// Follows references through views, frames and bitmaps. An object starts with one reference, held
// by its creator; adding a view to a frame hands that reference over, while setting a bitmap as
// background takes an additional one. Live views are counted through the shared counter of
// CountedView, always relative to its value at the start of a test, and bitmaps through their own
// reference count.
TEST(GuiReferenceCount, ForgetDeletesOnlyWhenTheLastReferenceGoes) {
    int before = CountedView::alive;
    CountedView* view = new CountedView(CRect(0, 0, 10, 10));
    EXPECT_EQ(view->getNbReference(), 1);
    view->remember();
    EXPECT_EQ(view->getNbReference(), 2);
    view->forget();
    EXPECT_EQ(CountedView::alive, before + 1);
    view->forget();
    EXPECT_EQ(CountedView::alive, before);
}

TEST(GuiReferenceCount, FrameDeletesTheViewsItOwns) {
    int before = CountedView::alive;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame->addView(new CountedView(CRect(0, 0, 10, 10)));
    frame->addView(new CountedView(CRect(10, 0, 20, 10)));
    EXPECT_EQ(frame->getNbViews(), 2);
    EXPECT_EQ(CountedView::alive, before + 2);
    // The frame's only reference goes, and both views go with it although the test never forgets
    // them.
    frame->forget();
    EXPECT_EQ(CountedView::alive, before);
}

TEST(GuiReferenceCount, RemovingWithoutForgetHandsTheViewBack) {
    int before = CountedView::alive;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    CountedView* view = new CountedView(CRect(0, 0, 10, 10));
    ASSERT_TRUE(frame.addView(view));
    EXPECT_EQ(view->getFrame(), &frame);
    // False keeps the view's reference from being dropped, so the test owns it again and has to
    // forget it below.
    EXPECT_TRUE(frame.removeView(view, false));
    EXPECT_EQ(CountedView::alive, before + 1);
    EXPECT_EQ(view->getFrame(), nullptr);
    EXPECT_FALSE(frame.isChild(view));
    view->forget();
    EXPECT_EQ(CountedView::alive, before);
}

TEST(GuiReferenceCount, AViewCannotBeAddedTwiceOrToTwoContainers) {
    CFrame first(CRect(0, 0, 100, 100), nullptr, nullptr);
    CFrame second(CRect(0, 0, 100, 100), nullptr, nullptr);
    CountedView* view = new CountedView(CRect(0, 0, 10, 10));
    ASSERT_TRUE(first.addView(view));
    // A refused add leaves ownership as it was: the view still belongs to the first frame, which
    // deletes it at the end of the scope, so the test must not forget it.
    EXPECT_FALSE(first.addView(view));
    EXPECT_FALSE(second.addView(view));
    EXPECT_FALSE(first.addView(nullptr));
    EXPECT_EQ(first.getNbViews(), 1);
    EXPECT_EQ(second.getNbViews(), 0);
}

TEST(GuiReferenceCount, ViewsHoldTheirBackgroundBitmap) {
    CBitmap* bitmap = new CBitmap(8, 8);
    CountedView* view = new CountedView(CRect(0, 0, 8, 8));
    view->setBackground(bitmap);
    // One reference from creation and one taken by the view.
    EXPECT_EQ(bitmap->getNbReference(), 2);
    bitmap->forget();  // the creator's reference; the view keeps the bitmap alive
    EXPECT_EQ(bitmap->getNbReference(), 1);
    EXPECT_EQ(view->getBackground()->getWidth(), 8);
    view->forget();  // deletes the bitmap too (ASan reports a leak otherwise)
}

// Opening and closing an editor frame over and over: every view, control and
// bitmap made for it is gone afterwards (ASan's leak checker covers the rest).
TEST(GuiReferenceCount, OpeningAndClosingFramesLeavesNothingBehind) {
    // The number 7001 used for the bitmap below finds this name. The strip is 10 pixels wide and 5
    // * 10 = 50 high.
    registerImage("bmp07001.png", makeFilmStripPng(5, 10, 10));
    int before = CountedView::alive;
    for (int cycle = 0; cycle < 50; ++cycle) {
        RecordingEditor editor;
        CFrame* frame = new CFrame(CRect(0, 0, 60, 40), nullptr, &editor);
        editor.attach(frame);
        CBitmap* strip = new CBitmap(7001);
        frame->setBackground(strip);
        frame->addView(new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 5, 10, strip));
        frame->addView(new COnOffButton(CRect(10, 0, 20, 10), nullptr, 2, strip));
        frame->addView(new CountedView(CRect(20, 0, 30, 10)));
        CView* modal = new CountedView(CRect(0, 0, 60, 40));
        EXPECT_TRUE(frame->setModalView(modal));  // the frame takes it along when deleted
        // Drops the creator's reference; the frame took its own when the strip became its
        // background.
        strip->forget();
        frame->idle();
        frame->forget();
        // The editor outlives the frame within a cycle, so its pointer to the deleted frame is
        // cleared.
        editor.attach(nullptr);
    }
    EXPECT_EQ(CountedView::alive, before);
}
