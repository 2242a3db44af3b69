// SPDX-License-Identifier: ISC
// A host's three threads at once, as desktop hosts use them: the audio thread
// processes, a second thread automates parameters and saves and restores
// state chunks, and the user-interface thread opens, idles and closes the
// editor in its window on a private Xvfb. Under ThreadSanitizer this shows any
// unsynchronised access between the editor's reads of values and texts and
// the writes of parameter and chunk changes. A second test makes two writers
// of it: automation on the audio thread between blocks while the second
// thread restores chunks and sets parameters, with the editor open on a third;
// each round must end sounding like a fresh instance given the same final
// parameters.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "VstEditorHost.h"

namespace {

XvfbDisplay* const xvfb = registerXvfbDisplay();

constexpr int EDITOR_WIDTH = 456;
constexpr int EDITOR_HEIGHT = 196;
constexpr VstInt32 BLOCK = 256;
constexpr VstInt32 EQ_GAIN = 0;
constexpr VstInt32 EQ_FREQ = 1;

// The state chunk of an instance set to gain and freq.
std::vector<uint8_t> chunkWith(VstModule& module, float gain, float freq) {
    TestHost host;
    Instance instance(host, module.entry());
    startPlugin(instance, BLOCK);
    instance.set(EQ_GAIN, gain);
    instance.set(EQ_FREQ, freq);
    return instance.chunk();
}

// What a fresh instance shows for parameter index at value.
std::string displayOf(VstModule& module, VstInt32 index, float value) {
    TestHost host;
    Instance instance(host, module.entry());
    startPlugin(instance, BLOCK);
    instance.set(index, value);
    return instance.text(effGetParamDisplay, index, 8);
}

TEST(VstThreeThreads, ProcessingAutomationChunksAndTheEditorAtOnce) {
    if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    VstModule module(VODRIN_FILTER_MODULE);
    ASSERT_TRUE(module.loaded());
    const std::vector<uint8_t> first = chunkWith(module, 0.2f, 0.7f);
    const std::vector<uint8_t> last = chunkWith(module, 0.9f, 0.35f);

    TestHost host;
    Instance plugin(host, module.entry());
    ASSERT_NE(plugin.effect, nullptr);
    startPlugin(plugin, BLOCK);

    std::atomic<bool> stop{false};
    std::atomic<bool> editorDone{false};
    std::atomic<int> blocksWhileEditing{0};
    std::atomic<int> editorOpens{0};
    bool outputsFinite = true;
    std::thread audio([&] {
        Block<float> block(2, BLOCK);
        for (int b = 0; !stop.load(); ++b) {
            for (int i = 0; i < BLOCK; ++i)
                block.in[0][i] = block.in[1][i] =
                    static_cast<float>(0.5 * std::sin(0.05 * (b * BLOCK + i)));
            process(plugin.effect, block, BLOCK);
            for (const auto& channel : block.out)
                for (float s : channel) outputsFinite = outputsFinite && std::isfinite(s);
            if (editorOpens.load() > 0 && !editorDone.load()) blocksWhileEditing.fetch_add(1);
        }
    });
    std::thread editor([&] {
        HostWindow window(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT);
        if (window.handle() == nullptr) return;
        for (int cycle = 0; cycle < 6; ++cycle) {
            if (plugin.dispatch(effEditOpen, 0, 0, window.handle()) == 1) editorOpens.fetch_add(1);
            for (int idle = 0; idle < 12; ++idle) {
                plugin.dispatch(effEditIdle);
                sleepMs(3);
            }
            plugin.dispatch(effEditClose);
        }
        editorDone = true;
    });
    std::thread automation([&] {
        for (int step = 0; !editorDone.load(); ++step) {
            plugin.set(step % 2 == 0 ? EQ_GAIN : EQ_FREQ, static_cast<float>(step % 11) / 10.0f);
            if (step % 16 == 0) plugin.setChunk(step % 32 == 0 ? first : last);
            if (step % 16 == 8) (void)plugin.chunk();
            sleepMs(1);
        }
        // The state the host leaves behind.
        plugin.setChunk(last);
    });
    editor.join();
    automation.join();
    stop = true;
    audio.join();

    ASSERT_EQ(editorOpens.load(), 6);
    ASSERT_GT(blocksWhileEditing.load(), 0);
    EXPECT_TRUE(outputsFinite);
    // The last chunk is what the texts now describe.
    EXPECT_EQ(plugin.text(effGetParamDisplay, EQ_GAIN, 8), displayOf(module, EQ_GAIN, 0.9f));
    EXPECT_EQ(plugin.text(effGetParamDisplay, EQ_FREQ, 8), displayOf(module, EQ_FREQ, 0.35f));
}

// The sound of an instance from a cleared processing state: a fixed signal
// in blocks after a suspend and resume.
std::vector<float> soundOf(Instance& instance) {
    instance.restart();
    std::vector<float> heard;
    Block<float> block(2, BLOCK);
    for (int b = 0; b < 16; ++b) {
        for (int i = 0; i < BLOCK; ++i) {
            block.in[0][i] = static_cast<float>(0.4 * std::sin(0.031 * (b * BLOCK + i)));
            block.in[1][i] = static_cast<float>(0.4 * std::sin(0.0047 * (b * BLOCK + i)));
        }
        process(instance.effect, block, BLOCK);
        for (const auto& channel : block.out)
            heard.insert(heard.end(), channel.begin(), channel.end());
    }
    return heard;
}

TEST(VstThreeThreads, TwoWritersAndTheEditorEndWithTheSoundTheParametersShow) {
    if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    VstModule module(VODRIN_FILTER_MODULE);
    ASSERT_TRUE(module.loaded());
    const std::vector<std::vector<uint8_t>> chunks = {chunkWith(module, 0.2f, 0.7f),
                                                      chunkWith(module, 0.9f, 0.35f),
                                                      chunkWith(module, 0.0f, 1.0f)};

    TestHost host;
    Instance plugin(host, module.entry());
    ASSERT_NE(plugin.effect, nullptr);
    startPlugin(plugin, BLOCK);

    std::atomic<bool> roundsDone{false};
    std::atomic<int> editorIdles{0};
    std::thread editor([&] {
        HostWindow window(xvfb->name(), EDITOR_WIDTH, EDITOR_HEIGHT);
        if (window.handle() == nullptr || plugin.dispatch(effEditOpen, 0, 0, window.handle()) != 1)
            return;
        while (!roundsDone.load()) {
            plugin.dispatch(effEditIdle);
            editorIdles.fetch_add(1);
            sleepMs(2);
        }
        plugin.dispatch(effEditClose);
    });

    constexpr int ROUNDS = 150;
    int mismatches = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        std::atomic<bool> stop{false};
        std::thread audio([&] {
            std::mt19937 random(static_cast<uint32_t>(round));
            Block<float> block(2, 64);
            while (!stop.load()) {
                if (random() % 2 == 0)
                    plugin.set(static_cast<VstInt32>(random() % 4),
                               static_cast<float>(random() % 1001) / 1000.0f);
                for (int i = 0; i < 64; ++i)
                    block.in[0][i] = block.in[1][i] = static_cast<float>(random() % 100) / 200.0f;
                process(plugin.effect, block, 64);
            }
        });
        std::thread control([&] {
            std::mt19937 random(static_cast<uint32_t>(round) + 1000u);
            while (!stop.load()) {
                plugin.setChunk(chunks[random() % chunks.size()]);
                plugin.set(static_cast<VstInt32>(random() % 4),
                           static_cast<float>(random() % 1001) / 1000.0f);
            }
        });
        sleepMs(20);
        stop.store(true);
        audio.join();
        control.join();

        Instance fresh(host, module.entry());
        startPlugin(fresh, BLOCK);
        for (VstInt32 p = 0; p < 4; ++p) fresh.set(p, plugin.get(p));
        if (soundOf(plugin) != soundOf(fresh)) ++mismatches;
    }
    roundsDone.store(true);
    editor.join();
    EXPECT_GT(editorIdles.load(), 0);
    EXPECT_EQ(mismatches, 0) << "of " << ROUNDS << " rounds";
}

}  // namespace
