// SPDX-License-Identifier: ISC
// Cost of the plug-in core's processing guard around the filter: the kernel
// called directly, through QNPlugin in blocks as announced, and through
// QNPlugin with blocks eight times longer than announced (cut into pieces).
// Stereo float at 44.1 kHz; nanoseconds per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "QNPlugin.h"

namespace {

constexpr int32_t CHANNELS = 2;
constexpr int32_t ANNOUNCED = 512;

struct Audio {
    explicit Audio(int32_t frames) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int32_t c = 0; c < CHANNELS; ++c) {
            input[c].resize(static_cast<size_t>(frames));
            output[c].resize(static_cast<size_t>(frames));
            for (float& v : input[c]) v = noise(random);
            inputs[c] = input[c].data();
            outputs[c] = output[c].data();
        }
    }
    std::vector<float> input[CHANNELS];
    std::vector<float> output[CHANNELS];
    float* inputs[CHANNELS];
    float* outputs[CHANNELS];
};

// range(0): 0 the kernel alone, 1 through the core; range(1): frames per call.
void processThroughCore(benchmark::State& state) {
    const bool throughCore = state.range(0) != 0;
    const int32_t frames = static_cast<int32_t>(state.range(1));
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    plugin->setSampleRateBlockSize(44100.0, throughCore ? ANNOUNCED : frames);
    plugin->setParameter(0, 0.8f);
    plugin->resetProcessing();
    QNEffect& effect = plugin->getEffect();
    Audio audio(frames);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (throughCore)
            plugin->processFloat(audio.inputs, audio.outputs, frames);
        else
            effect.processFloat(audio.inputs, audio.outputs, frames);
        benchmark::DoNotOptimize(audio.outputs[0][frames - 1]);
        benchmark::ClobberMemory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processed = static_cast<double>(state.iterations()) * frames;
    state.SetItemsProcessed(static_cast<int64_t>(processed));
    state.counters["ns_per_frame"] = seconds * 1e9 / processed;
}

BENCHMARK(processThroughCore)
    ->ArgNames({"core", "frames"})
    ->Args({0, ANNOUNCED})
    ->Args({1, ANNOUNCED})
    ->Args({1, ANNOUNCED * 8})
    ->Args({0, 64})
    ->Args({1, 64});

}  // namespace

BENCHMARK_MAIN();
