// SPDX-License-Identifier: ISC
// Cost of the LV2 layer around the filter: the plug-in core called directly,
// and the built LV2 plug-in binary through its descriptor's run (control
// ports polled each run), with the ports steady or the gain port moved every
// run. Stereo float at 44.1 kHz, 512 frames announced; nanoseconds per frame.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "QNPlugin.h"

namespace {

// Two benchmarks process the same kind of noise buffers and put their times through one report
// function, so their figures can be compared directly. One calls the plug-in object itself; the
// other loads the binary and goes through the LV2 sequence of instantiate, connect, activate, run,
// deactivate and cleanup. Both announce this block length, whatever number of frames a run then
// processes.
constexpr int32_t ANNOUNCED = 512;

// Stereo buffers whose pointer arrays refer to the object's own vectors, so a copy would still
// point into the original. The fixed seed gives each benchmark the same input for the same frame
// count.
struct Audio {
    explicit Audio(int32_t frames) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int c = 0; c < 2; ++c) {
            input[c].resize(static_cast<size_t>(frames));
            output[c].resize(static_cast<size_t>(frames));
            for (float& v : input[c]) v = noise(random);
            inputs[c] = input[c].data();
            outputs[c] = output[c].data();
        }
    }
    std::vector<float> input[2];
    std::vector<float> output[2];
    float* inputs[2];
    float* outputs[2];
};

std::map<std::string, LV2_URID> ids;
// Returns the same id for the same string, counting from 1 because LV2 reserves 0 for no URID: the
// first string gets 1, the next new one 2.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    auto found = ids.find(uri);
    if (found != ids.end()) return found->second;
    const LV2_URID id = static_cast<LV2_URID>(ids.size() + 1);
    ids.emplace(uri, id);
    return id;
}

// Must be called straight after the loop, since it reads the clock first and charges everything
// since start. For example, 1000 iterations of 512 frames in 1.024 ms are 512000 frames, or 2 ns
// per frame.
void report(benchmark::State& state, std::chrono::steady_clock::time_point start, int32_t frames) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processed = static_cast<double>(state.iterations()) * frames;
    state.SetItemsProcessed(static_cast<int64_t>(processed));
    state.counters["ns_per_frame"] = seconds * 1e9 / processed;
}

void core(benchmark::State& state) {
    const int32_t frames = static_cast<int32_t>(state.range(0));
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    plugin->setSampleRateBlockSize(44100.0, ANNOUNCED);
    plugin->setParameter(0, 0.8f);
    plugin->resetProcessing();
    Audio audio(frames);
    // Taken after the set-up, so that creating the plug-in and filling the noise are not counted.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        plugin->processFloat(audio.inputs, audio.outputs, frames);
        benchmark::DoNotOptimize(audio.outputs[0][frames - 1]);
        benchmark::ClobberMemory();
    }
    report(state, start, frames);
}

// range(0): frames per run; range(1): 1 to move the gain port every run.
void lv2Run(benchmark::State& state) {
    const int32_t frames = static_cast<int32_t>(state.range(0));
    const bool automate = state.range(1) != 0;
    void* library = dlopen(VODRIN_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        state.SkipWithError("the LV2 binary is not built");
        return;
    }
    auto entry =
        reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(library, "lv2_descriptor"));
    const LV2_Descriptor* d = entry(0);
    LV2_URID_Map map = {nullptr, mapUri};
    int32_t announced = ANNOUNCED;
    // The zeroed second entry ends the list. The first holds the address of announced, which
    // therefore has to stay alive while the plug-in may read it.
    LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0,
                                     mapUri(nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                                     mapUri(nullptr, LV2_ATOM__Int), &announced},
                                    {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature mapFeature = {LV2_URID__map, &map};
    const LV2_Feature optionsFeature = {LV2_OPTIONS__options, options};
    const LV2_Feature* features[] = {&mapFeature, &optionsFeature, nullptr};
    LV2_Handle plugin = d->instantiate(d, 44100.0, "", features);
    float controls[4] = {3.0f, 230.0f, 0.0f, 1.0f};
    float latency = 0.0f;
    Audio audio(frames);
    // Ports are connected by address, so controls, latency and the audio buffers must outlive the
    // last run, and a later write to controls reaches the plug-in without reconnecting.
    for (uint32_t p = 0; p < 4; ++p) d->connect_port(plugin, p, &controls[p]);
    d->connect_port(plugin, 4, &latency);
    d->connect_port(plugin, 5, audio.inputs[0]);
    d->connect_port(plugin, 6, audio.inputs[1]);
    d->connect_port(plugin, 7, audio.outputs[0]);
    d->connect_port(plugin, 8, audio.outputs[1]);
    d->activate(plugin);
    int64_t k = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // k is raised before the test, so odd runs write 3 and even runs write 2; from the second
        // run on, each finds a value different from the one before.
        if (automate) controls[0] = (++k & 1) != 0 ? 3.0f : 2.0f;
        d->run(plugin, static_cast<uint32_t>(frames));
        benchmark::DoNotOptimize(audio.outputs[0][frames - 1]);
        benchmark::ClobberMemory();
    }
    report(state, start, frames);
    // The library is closed last because d and the functions it points to live inside it.
    d->deactivate(plugin);
    d->cleanup(plugin);
    dlclose(library);
}

BENCHMARK(core)->ArgName("frames")->Arg(64)->Arg(ANNOUNCED);
// The longest case runs 512 * 8 = 4096 frames against an announced maximum of 512.
BENCHMARK(lv2Run)
    ->ArgNames({"frames", "automate"})
    ->Args({64, 0})
    ->Args({ANNOUNCED, 0})
    ->Args({ANNOUNCED * 8, 0})
    ->Args({64, 1})
    ->Args({ANNOUNCED, 1});

}  // namespace

BENCHMARK_MAIN();
