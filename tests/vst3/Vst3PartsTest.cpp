// SPDX-License-Identifier: ISC
// One VST3 module, two parts: the processor component's instance processes
// and makes no editor; the controller's has the editor and no DSP buffers.
#include <gtest/gtest.h>

#include "QNEditor.h"
#include "Vst3EditController.h"
#include "Vst3Processor.h"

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

// VST3 has a host knob mode: the knobs turn as the host says, and turn (the
// kit's own default) where it says nothing.
TEST(Vst3Parts, KnobsFollowTheHostsKnobMode) {
    auto* controller = new Vst3EditController();
    QNEditor* editor = controller->core().getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kCircularMode);
    EXPECT_EQ(controller->setKnobMode(vst3::kLinearMode), vst3::kResultOk);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kLinearMode);
    EXPECT_EQ(controller->setKnobMode(vst3::kRelativCircularMode), vst3::kResultOk);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kRelativCircularMode);
    // A mode the format does not have changes nothing.
    EXPECT_NE(controller->setKnobMode(7), vst3::kResultOk);
    EXPECT_EQ(editor->getKnobMode(), VSTGUI::kRelativCircularMode);
    controller->release();
}

}  // namespace
