// SPDX-License-Identifier: ISC
// The parts an instance is made for: the sound alone (no editor), the window
// (parameters and editor, no processing buffers) or both, with the filter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FilterTestSupport.h"
#include "QNPlugin.h"
#include "VodrinFilterEditor.h"

namespace {

// Builds a QNPlugin around a FilterProbe for different choices of parts and checks what each
// instance has: an editor, processing buffers, both or neither. The first test walks the table
// from cases() and looks into the filter's buffers after a rate and block-size change. The second
// treats a window and a sound instance alike and expects equal texts and state bytes, then hands
// the window a block it must not process.
struct PartsCase {
    const char* name;
    QNPluginParts parts;
    bool editor;
    bool processing;
};

std::vector<PartsCase> cases() {
    return {
        {"sound", QNPluginParts::sound(), false, true},
        {"window", QNPluginParts::window(qn_linkedEditorFactory()), true, false},
        {"window without editor", QNPluginParts::window(QNEditorFactory()), false, false},
        {"sound and window", QNPluginParts::soundAndWindow(qn_linkedEditorFactory()), true, true}};
}

// The plug-in around a filter whose buffers the test can see.
struct ProbedPlugin {
    // The raw pointer is taken before the move, which leaves made empty. The plug-in owns the
    // filter from then on, so filter may be used only while plugin lives.
    explicit ProbedPlugin(QNPluginParts parts) {
        auto made = std::make_unique<FilterProbe>();
        filter = made.get();
        plugin = std::make_unique<QNPlugin>(std::move(made), getQNPluginIdentity(), nullptr, parts);
    }
    FilterProbe* filter = nullptr;
    std::unique_ptr<QNPlugin> plugin;
};

TEST(PluginParts, EachPartHasWhatItIsMadeForAndNothingElse) {
    for (const PartsCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ProbedPlugin probed(c.parts);
        QNPlugin& plugin = *probed.plugin;
        EXPECT_EQ(plugin.getEditor() != nullptr, c.editor);
        if (c.editor) {
            // Any editor would pass the check above; the cast proves that the linked factory made
            // the filter's own.
            EXPECT_NE(dynamic_cast<VodrinFilterEditor*>(plugin.getEditor()), nullptr);
        }
        EXPECT_EQ(plugin.isProcessing(), c.processing);
        // A rate and block-size change gives buffers only to a processing part.
        plugin.setSampleRateBlockSize(96000.0, 4096);
        EXPECT_EQ(probed.filter->inputBufferLength > 0, c.processing);
        for (auto& buffer : probed.filter->inputBuffers) EXPECT_EQ(buffer != nullptr, c.processing);
        plugin.resetProcessing();
        // 64 frames lie well within the 4096 just set, so a refusal can only come from the missing
        // processing part.
        EXPECT_EQ(plugin.getEffect().checkProcessing(64), c.processing);
    }
}

TEST(PluginParts, AWindowRefusesBlocksButKeepsParametersTextsAndState) {
    ProbedPlugin window(QNPluginParts::window(QNEditorFactory()));
    ProbedPlugin sound(QNPluginParts::sound());
    // Both instances get the same values, so a difference in text or state can only come from
    // their parts.
    for (QNPlugin* plugin : {window.plugin.get(), sound.plugin.get()}) {
        plugin->setParameter(VodrinFilter::PARAMETER_EQ_GAIN, 0.8f);
        plugin->setParameter(VodrinFilter::PARAMETER_EQ_FREQ, 0.3f);
    }
    for (int32_t i = 0; i < VodrinFilter::PARAMETER_COUNT; ++i) {
        char inWindow[64] = {};
        char inSound[64] = {};
        // Passing 63 for a zeroed array of 64 keeps one byte for the terminator.
        window.plugin->getParameterDisplay(i, inWindow, 63);
        sound.plugin->getParameterDisplay(i, inSound, 63);
        EXPECT_STREQ(inWindow, inSound) << "parameter " << i;
    }
    int32_t windowSize = 0;
    int32_t soundSize = 0;
    const auto* windowState = static_cast<const uint8_t*>(window.plugin->saveState(&windowSize));
    const auto* soundState = static_cast<const uint8_t*>(sound.plugin->saveState(&soundSize));
    ASSERT_EQ(windowSize, soundSize);
    EXPECT_EQ(std::vector<uint8_t>(windowState, windowState + windowSize),
              std::vector<uint8_t>(soundState, soundState + soundSize));

    // A block handed to the window is not processed: the input stays unread.
    std::vector<float> left(64, 0.5f), right(64, 0.5f), outLeft(64, 7.0f), outRight(64, 7.0f);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    window.plugin->resetProcessing();
    window.plugin->processFloat(inputs, outputs, 64);
    // Silence and the initial 7 both pass; 0.5 would mean that the input was copied through.
    for (float v : outLeft) EXPECT_NE(v, 0.5f);
}

}  // namespace
