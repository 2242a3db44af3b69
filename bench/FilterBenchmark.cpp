// SPDX-License-Identifier: ISC
// Speed of the filter kernel per form (the plain sample loop, SSE2, AVX2):
// stereo blocks in float and double at 44.1, 48, 96 and 192 kHz, reported as
// nanoseconds per stereo frame and the realtime factor, beside the ratio to
// the plain form and to the processor's bound for the wet path, all measured
// in the same run. "Active" off is reported as a share of the wet path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "FilterBounds.h"
#include "VodrinFilter.h"

namespace {

constexpr int32_t CHANNELS = 2;
using FilterWetBlock::Form;

// Opens the choice of the kernel's form.
class BenchFilter : public VodrinFilter {
public:
    BenchFilter() : VodrinFilter(2, 0) {}
    using VodrinFilter::kernelForm;
};

int32_t oversamplingOf(double rate) {
    return rate < 50000.0 ? 4 : (rate < 100000.0 ? 2 : 1);
}

// The larger of the chain and the dot-product bounds, measured just before
// the entry that is compared with it, so both see the same load.
double boundNanoseconds(int32_t factor) {
    const double chain = FilterBounds::chainNanoseconds(factor);
    const double dots = FilterBounds::dotNanoseconds(factor);
    return chain > dots ? chain : dots;
}

// ns per frame of earlier entries in this run, for the ratios.
using Key = std::tuple<int32_t, int64_t, int64_t, int64_t>;  // bytes, form, rate, block
std::map<Key, double>& measured() {
    static std::map<Key, double> results;
    return results;
}

template <typename T>
void processBlocks(benchmark::State& state, bool wet) {
    const Form form = static_cast<Form>(state.range(0));
    const float rate = static_cast<float>(state.range(1));
    const int32_t block = static_cast<int32_t>(state.range(2));
    if (!FilterWetBlock::formRuns(form)) {
        state.SkipWithError("form not supported by this processor");
        return;
    }
    BenchFilter filter;
    filter.kernelForm = form;
    filter.setSampleRateBlockSize(rate, block);
    filter.setChannelConfig(CHANNELS, CHANNELS);
    // A tilt that is not flat.
    filter.setParameter(VodrinFilter::PARAMETER_EQ_GAIN, 0.8f, false, true);
    filter.setParameter(VodrinFilter::PARAMETER_EQ_FREQ, 0.4f, false, true);
    filter.setParameter(VodrinFilter::PARAMETER_ACTIVE, wet ? 1.0f : 0.0f, false, true);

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

    const double bound = wet ? boundNanoseconds(oversamplingOf(rate)) : 0.0;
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

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations()) * block;
    const double ns = seconds * 1e9 / frames;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["ns_per_frame"] = ns;
    state.counters["realtime_factor"] = (frames / rate) / seconds;
    const int64_t path = wet ? 0 : 100;  // the dry entries are kept apart
    measured()[Key{sizeof(T), path + state.range(0), state.range(1), block}] = ns;
    if (wet) {
        const auto plain = measured().find(Key{sizeof(T), 0, state.range(1), block});
        if (plain != measured().end()) state.counters["x_faster_than_plain"] = plain->second / ns;
        state.counters["bound_ns"] = bound;
        state.counters["x_bound"] = ns / bound;
    } else {
        const auto wetEntry =
            measured().find(Key{sizeof(T), state.range(0), state.range(1), block});
        if (wetEntry != measured().end()) state.counters["share_of_wet"] = ns / wetEntry->second;
    }
}

void wetArguments(benchmark::internal::Benchmark* b) {
    for (int64_t rate : {44100, 48000, 96000, 192000}) {
        for (int64_t block : {64, 512, 2048}) {
            for (Form form : {Form::PLAIN, Form::SSE2, Form::AVX2}) {
                b->Args({static_cast<int64_t>(form), rate, block});
            }
        }
    }
    b->ArgNames({"form", "rate", "block"});
}

void dryArguments(benchmark::internal::Benchmark* b) {
    for (int64_t block : {64, 512, 2048}) {
        for (Form form : {Form::PLAIN, Form::SSE2, Form::AVX2}) {
            b->Args({static_cast<int64_t>(form), 44100, block});
        }
    }
    b->ArgNames({"form", "rate", "block"});
}

void wetFloat(benchmark::State& state) {
    processBlocks<float>(state, true);
}
void wetDouble(benchmark::State& state) {
    processBlocks<double>(state, true);
}
void activeOffFloat(benchmark::State& state) {
    processBlocks<float>(state, false);
}
void activeOffDouble(benchmark::State& state) {
    processBlocks<double>(state, false);
}

// The bounds themselves: the serial chain and the AVX2 dot products alone.
void bounds(benchmark::State& state) {
    const int32_t factor = static_cast<int32_t>(state.range(0));
    double chain = 0.0;
    double dots = 0.0;
    for (auto _ : state) {
        chain = FilterBounds::chainNanoseconds(factor);
        dots = FilterBounds::dotNanoseconds(factor);
    }
    state.counters["chain_ns_per_frame"] = chain;
    state.counters["dot_ns_per_frame"] = dots;
}

BENCHMARK(bounds)->ArgName("oversampling")->Arg(4)->Arg(2)->Arg(1)->Iterations(1);
BENCHMARK(wetFloat)->Apply(wetArguments);
BENCHMARK(wetDouble)->Apply(wetArguments);
BENCHMARK(activeOffFloat)->Apply(dryArguments);
BENCHMARK(activeOffDouble)->Apply(dryArguments);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Other work on the machine shows in the figures; say how much there was.
    std::ifstream load("/proc/loadavg");
    std::string average;
    if (std::getline(load, average)) benchmark::AddCustomContext("loadavg", average);
    benchmark::AddCustomContext("forms", "0 plain, 1 SSE2, 2 AVX2");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
