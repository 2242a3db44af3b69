// SPDX-License-Identifier: ISC
// One VST3 module, two parts: the processor component's instance processes
// and makes no editor; the controller's has the editor and no DSP buffers.
#include <gtest/gtest.h>

#include "QNEditor.h"
#include "Vst3EditController.h"
#include "Vst3Processor.h"
#include "Vst3View.h"

namespace {

using vst3adapter::Vst3EditController;
using vst3adapter::Vst3Processor;

TEST(Vst3Parts, TheProcessorMakesNoEditor) {
    auto* processor = new Vst3Processor();
    EXPECT_TRUE(processor->core().isProcessing());
    EXPECT_EQ(const_cast<QNPlugin&>(processor->core()).getEditor(), nullptr);
    processor->release();
}

TEST(Vst3Parts, TheControllerHasTheEditorAndNoProcessing) {
    auto* controller = new Vst3EditController();
    QNPlugin& core = controller->core();
    EXPECT_FALSE(core.isProcessing());
    // Its editor is made when first asked for, not before.
    EXPECT_TRUE(core.hasEditorFactory());
    EXPECT_FALSE(core.isEditorMade());
    ASSERT_NE(core.getEditor(), nullptr);
    EXPECT_FALSE(core.getEditor()->isOpen());
    // Nothing it is told about rates makes it a processor.
    core.setSampleRateBlockSize(48000.0, 512);
    core.resetProcessing();
    EXPECT_FALSE(core.getEffect().checkProcessing(64));
    controller->release();
}

}  // namespace

namespace {

// VST3 has a host knob mode: the knobs turn as the host says, set before
// the editor exists or after, and turn (the kit's own default) where it says
// nothing. The editor waits for the first view.
TEST(Vst3Parts, KnobsFollowTheHostsKnobMode) {
    auto* controller = new Vst3EditController();
    EXPECT_FALSE(controller->core().isEditorMade());
    EXPECT_EQ(controller->setKnobMode(vst3::kLinearMode), vst3::kResultOk);
    vst3::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(controller->core().isEditorMade());
    QNEditor* editor = controller->core().getEditor();
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kLinearMode);
    EXPECT_EQ(controller->setKnobMode(vst3::kRelativCircularMode), vst3::kResultOk);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kRelativCircularMode);
    // A mode the format does not have changes nothing.
    EXPECT_NE(controller->setKnobMode(7), vst3::kResultOk);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kRelativCircularMode);
    view->release();
    controller->release();

    auto* untold = new Vst3EditController();
    view = untold->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(untold->core().getEditor()->getKnobMode(), VSTGUI::kCircularMode);
    view->release();
    untold->release();
}

}  // namespace
