// Speed of the filter kernel: stereo blocks in float and double at two host
// rates (4x and 2x oversampling), reported as nanoseconds per frame and as
// the realtime factor (seconds of audio processed per second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "VodrinFilter.h"

namespace {

constexpr int32_t CHANNELS = 2;

template <typename T>
void processBlocks(benchmark::State& state) {
    const float rate = static_cast<float>(state.range(0));
    const int32_t block = static_cast<int32_t>(state.range(1));
    VodrinFilter filter(2, 0);
    filter.setSampleRateBlockSize(rate, block);
    filter.setChannelConfig(CHANNELS, CHANNELS);
    // A tilt that is not flat, on the wet path.
    filter.setParameter(VodrinFilter::PARAMETER_EQ_GAIN, 0.8f, false, true);
    filter.setParameter(VodrinFilter::PARAMETER_EQ_FREQ, 0.4f, false, true);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    std::vector<T> input[CHANNELS];
    std::vector<T> output[CHANNELS];
    T* inputs[CHANNELS];
    T* outputs[CHANNELS];
    for (int32_t c = 0; c < CHANNELS; ++c) {
        input[c].resize(static_cast<size_t>(block));
        output[c].resize(static_cast<size_t>(block));
        for (T& v : input[c]) v = static_cast<T>(noise(random));
        inputs[c] = input[c].data();
        outputs[c] = output[c].data();
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if constexpr (sizeof(T) == sizeof(float)) {
            filter.processFloat(inputs, outputs, block);
        } else {
            filter.processDouble(inputs, outputs, block);
        }
        benchmark::DoNotOptimize(outputs[0][block - 1]);
        benchmark::ClobberMemory();
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations()) * block;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    // Plain values: wall time per stereo frame, and audio seconds per second.
    state.counters["ns_per_frame"] = seconds * 1e9 / frames;
    state.counters["realtime_factor"] = (frames / rate) / seconds;
}

void arguments(benchmark::internal::Benchmark* b) {
    for (int64_t rate : {44100, 96000}) {
        for (int64_t block : {64, 512, 2048}) b->Args({rate, block});
    }
    b->ArgNames({"rate", "block"});
}

void processFloat(benchmark::State& state) { processBlocks<float>(state); }
void processDouble(benchmark::State& state) { processBlocks<double>(state); }

BENCHMARK(processFloat)->Apply(arguments);
BENCHMARK(processDouble)->Apply(arguments);

}  // namespace

BENCHMARK_MAIN();
