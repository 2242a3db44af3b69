// SPDX-License-Identifier: ISC
// Two writers at once, as hosts have them: automation sets parameters on the
// audio thread between blocks while the user-interface thread restores
// chunks and bypasses, and the editor drags knobs and reads texts on a third.
// However the three interleave, once they stop the kernel must use exactly
// the settings the parameters show: the raced filter then sounds, bit for
// bit, like a fresh one given the same final parameters.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "FilterTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t BLOCK = 64;
constexpr int RUNS = 200;
constexpr auto RACE = std::chrono::milliseconds(5);

// Chunks of a few settings, saved on one thread beforehand.
std::vector<std::vector<uint8_t>> someChunks() {
    const float settings[][4] = {
        {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.7f, 0.0f, 1.0f},
        {0.9f, 0.2f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 1.0f},
    };
    std::vector<std::vector<uint8_t>> chunks;
    FilterProbe filter;
    for (const auto& s : settings) {
        filter.setAll(s[0], s[1], s[2], s[3]);
        std::vector<uint8_t> chunk(static_cast<size_t>(filter.getStateSize()));
        filter.saveState(chunk.data());
        chunks.push_back(chunk);
    }
    return chunks;
}

// The audio thread: blocks of silence-free noise, with an automated change
// before some of them.
void audioThread(FilterProbe& filter, const std::atomic<bool>& stop, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<float> left(BLOCK), right(BLOCK);
    float* channels[2] = {left.data(), right.data()};
    while (!stop.load(std::memory_order_relaxed)) {
        for (int32_t i = 0; i < BLOCK; ++i) {
            left[static_cast<size_t>(i)] = static_cast<float>(random() % 1000) / 2000.0f - 0.25f;
            right[static_cast<size_t>(i)] = -left[static_cast<size_t>(i)];
        }
        if (random() % 2 == 0) {
            filter.setParameter(static_cast<int32_t>(random() % 4),
                                static_cast<float>(random() % 1001) / 1000.0f, false, true);
        }
        filter.processFloat(channels, channels, BLOCK);
    }
}

// The user-interface thread: chunks restored and the bypass switched.
void interfaceThread(FilterProbe& filter, const std::atomic<bool>& stop,
                     std::vector<std::vector<uint8_t>> chunks, uint32_t seed) {
    std::mt19937 random(seed);
    while (!stop.load(std::memory_order_relaxed)) {
        std::vector<uint8_t>& chunk = chunks[random() % chunks.size()];
        filter.restoreState(chunk.data(), static_cast<int32_t>(chunk.size()), false);
        if (random() % 4 == 0) filter.setBypass(random() % 2 == 0);
    }
}

// The editor: drags (its changes reach the effect as parameter changes on
// its own thread) and the refresh that reads values and texts back.
void editorThread(FilterProbe& filter, const std::atomic<bool>& stop, uint32_t seed) {
    std::mt19937 random(seed);
    char text[64];
    while (!stop.load(std::memory_order_relaxed)) {
        const int32_t p = static_cast<int32_t>(random() % 4);
        filter.setParameter(p, static_cast<float>(random() % 1001) / 1000.0f, false, true);
        for (int32_t i = 0; i < VodrinFilter::PARAMETER_COUNT; ++i) {
            filter.getParameter(i);
            filter.getParameterValueString(i, text, 32);
        }
        filter.getUpdateCounter();
    }
}

Signal heard(FilterProbe& filter, const Signal& input) {
    filter.resetProcessing();
    return processStream<float>(filter, input, {BLOCK});
}

TEST(FilterWriters, AnyInterleavingEndsWithTheSettingsTheParametersShow) {
    const std::vector<std::vector<uint8_t>> chunks = someChunks();
    const Signal input = musicLikeSignal(2, 2048, 17);
    int mismatches = 0;
    double largest = 0.0;
    for (int run = 0; run < RUNS; ++run) {
        FilterProbe raced(44100.0f, 512);
        std::atomic<bool> stop{false};
        const uint32_t seed = static_cast<uint32_t>(run) * 3u;
        std::thread audio(audioThread, std::ref(raced), std::cref(stop), seed);
        std::thread ui(interfaceThread, std::ref(raced), std::cref(stop), chunks, seed + 1);
        std::thread editor(editorThread, std::ref(raced), std::cref(stop), seed + 2);
        std::this_thread::sleep_until(Clock::now() + RACE);
        stop.store(true);
        audio.join();
        ui.join();
        editor.join();

        FilterProbe fresh(44100.0f, 512);
        fresh.setAll(raced.getParameter(0), raced.getParameter(1), raced.getParameter(2),
                     raced.getParameter(3));
        fresh.setBypass(raced.getBypass());
        const Signal got = heard(raced, input);
        const Signal expected = heard(fresh, input);
        if (firstDifference(got, expected) != -1) {
            ++mismatches;
            for (size_t c = 0; c < got.size(); ++c) {
                for (size_t i = 0; i < got[c].size(); ++i)
                    largest = std::max(largest, std::fabs(got[c][i] - expected[c][i]));
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << RUNS << " runs; largest difference " << largest;
}

}  // namespace
