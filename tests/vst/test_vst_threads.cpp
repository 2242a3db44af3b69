// SPDX-License-Identifier: ISC
// A host's two threads at once: the audio thread processes blocks while the
// user-interface thread automates parameters, toggles bypass and reads texts
// and chunks. Run under ThreadSanitizer this shows any unsynchronised access
// between the two paths.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "VstTestHost.h"

namespace {

TEST(VstThreads, ProcessingWhileTheUserInterfaceChangesParameters) {
    VstModule module(VODRIN_FILTER_MODULE);
    TestHost host;
    Instance plugin(host, module.entry());
    ASSERT_NE(plugin.effect, nullptr);
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    plugin.dispatch(effSetBlockSize, 0, 256);
    plugin.restart();

    const int blocks = 400;
    bool outputsFinite = true;
    float largest = 0.0f;
    std::thread audio([&] {
        Block<float> block(2, 256);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 256; ++i)
                block.in[0][i] = block.in[1][i] =
                    static_cast<float>(0.5 * std::sin(0.05 * (b * 256 + i)));
            process(plugin.effect, block, 256);
            for (const auto& channel : block.out)
                for (float s : channel) {
                    outputsFinite = outputsFinite && std::isfinite(s);
                    largest = std::max(largest, std::fabs(s));
                }
        }
    });
    for (int step = 0; step < 400; ++step) {
        float value = static_cast<float>(step % 11) / 10.0f;
        plugin.set(step % 4, value);
        if (step % 50 == 0) plugin.dispatch(effSetBypass, 0, (step / 50) % 2);
        plugin.text(effGetParamDisplay, step % 4, 8);
        plugin.chunk();
    }
    audio.join();

    EXPECT_TRUE(outputsFinite);
    // A tilt of at most 6 dB on a 0.5 sine stays well inside full scale twice over.
    EXPECT_LT(largest, 2.0f);
    EXPECT_GT(largest, 0.25f);  // the blocks were processed
    plugin.set(1, 0.5f);
    EXPECT_EQ(plugin.text(effGetParamDisplay, 1, 8), "230.0");
}

}  // namespace
