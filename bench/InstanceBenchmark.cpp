// SPDX-License-Identifier: ISC
// What one plug-in instance costs a host, per format: the resident memory it
// adds and the time it takes to instantiate, each the mean over INSTANCES
// instances alive at once in one process, the built binaries loaded the way
// hosts load them. VST 2.4: VSTPluginMain and effOpen; LV2: the descriptor's
// instantiate; VST3: the processor component alone, the controller alone,
// and both as a host sets them up (component, controller, state hand-over).
//
// Each measurement runs in a child process of its own, so that memory another
// measurement freed (kept by malloc, resident) cannot hide what this one
// takes. The child loads the binary and makes one instance first, so that the
// libraries' own set-up is not charged to the instances. Counters:
// rss_kb_per_instance, us_per_instance and cairo_loaded (1 when the process
// has libcairo mapped after instantiating: a DSP-only binary must not).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <link.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Vst3HostObjects.h"
#include "Vst3Ids.h"
#include "Vst3Instance.h"
#include "Vst3Module.h"
#include "VstAbi.h"

namespace {

constexpr int INSTANCES = 100;

struct Measured {
    double rssKbPerInstance = 0.0;
    double usPerInstance = 0.0;
    int cairoLoaded = 0;
    int made = 0;  // instances made; fewer than asked means a failure
};

long residentKb() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long size = 0;
    long resident = 0;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool isCairoLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libcairo") != nullptr)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// One format's way to make and end an instance; make answers null on failure.
struct Maker {
    std::function<bool()> load;
    std::function<void*()> make;
    std::function<void(void*)> end;
};

Measured measureHere(const Maker& maker) {
    Measured result;
    if (!maker.load()) return result;
    void* warm = maker.make();
    if (warm == nullptr) return result;
    maker.end(warm);
    std::vector<void*> instances;
    instances.reserve(INSTANCES);
    const long before = residentKb();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < INSTANCES; ++i) {
        void* instance = maker.make();
        if (instance == nullptr) break;
        instances.push_back(instance);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = residentKb();
    result.made = static_cast<int>(instances.size());
    result.rssKbPerInstance = static_cast<double>(after - before) / INSTANCES;
    result.usPerInstance = seconds * 1e6 / INSTANCES;
    result.cairoLoaded = isCairoLoaded() ? 1 : 0;
    for (void* instance : instances) maker.end(instance);
    return result;
}

// Runs the measurement in a child and reads its numbers back through a pipe.
bool measureInChild(const Maker& maker, Measured& result) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(channel[0]);
        const Measured here = measureHere(maker);
        const ssize_t written = write(channel[1], &here, sizeof here);
        _exit(written == static_cast<ssize_t>(sizeof here) ? 0 : 1);
    }
    close(channel[1]);
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof result)) {
        const ssize_t n =
            read(channel[0], reinterpret_cast<char*>(&result) + got, sizeof result - got);
        if (n <= 0) break;
        got += n;
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == static_cast<ssize_t>(sizeof result) && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void runMeasurement(benchmark::State& state, const Maker& maker) {
    Measured result;
    for (auto _ : state) {
        if (!measureInChild(maker, result) || result.made != INSTANCES) {
            state.SkipWithError("the plug-in could not be loaded or instantiated");
            return;
        }
    }
    state.counters["rss_kb_per_instance"] = result.rssKbPerInstance;
    state.counters["us_per_instance"] = result.usPerInstance;
    state.counters["cairo_loaded"] = result.cairoLoaded;
}

// VST 2.4 ------------------------------------------------------------------

VstIntPtr vst2Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

void vst2Instances(benchmark::State& state) {
    VstPluginMainProc entry = nullptr;
    Maker maker;
    maker.load = [&entry] {
        void* library = dlopen(VODRIN_VST2_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
        return entry != nullptr;
    };
    maker.make = [&entry]() -> void* {
        AEffect* effect = entry(vst2Host);
        if (effect != nullptr) effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        return effect;
    };
    maker.end = [](void* instance) {
        AEffect* effect = static_cast<AEffect*>(instance);
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    };
    runMeasurement(state, maker);
}

// LV2 ----------------------------------------------------------------------

std::map<std::string, LV2_URID> uris;
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    auto found = uris.find(uri);
    if (found != uris.end()) return found->second;
    const LV2_URID id = static_cast<LV2_URID>(uris.size() + 1);
    uris.emplace(uri, id);
    return id;
}

void lv2Instances(benchmark::State& state) {
    const LV2_Descriptor* descriptor = nullptr;
    LV2_URID_Map map = {nullptr, mapUri};
    int32_t maxBlock = 1024;
    LV2_Options_Option options[2] = {};
    const LV2_Feature mapFeature = {LV2_URID__map, &map};
    const LV2_Feature optionsFeature = {LV2_OPTIONS__options, options};
    const LV2_Feature* features[] = {&mapFeature, &optionsFeature, nullptr};
    Maker maker;
    maker.load = [&] {
        options[0] = {LV2_OPTIONS_INSTANCE,
                      0,
                      mapUri(nullptr, LV2_BUF_SIZE__maxBlockLength),
                      sizeof(int32_t),
                      mapUri(nullptr, LV2_ATOM__Int),
                      &maxBlock};
        void* library = dlopen(VODRIN_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        auto entry =
            reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(library, "lv2_descriptor"));
        descriptor = entry != nullptr ? entry(0) : nullptr;
        return descriptor != nullptr;
    };
    maker.make = [&]() -> void* {
        return descriptor->instantiate(descriptor, 44100.0, VODRIN_LV2_BUNDLE, features);
    };
    maker.end = [&](void* instance) { descriptor->cleanup(static_cast<LV2_Handle>(instance)); };
    runMeasurement(state, maker);
}

// VST3 ---------------------------------------------------------------------

using vodrin::vst3host::HostApplication;
using vodrin::vst3host::Vst3Instance;
using vodrin::vst3host::Vst3Module;

// range(0): 0 the processor component, 1 the controller, 2 both set up together.
void vst3Instances(benchmark::State& state) {
    const int64_t part = state.range(0);
    std::shared_ptr<Vst3Module> module;
    HostApplication application;
    Maker maker;
    maker.load = [&] {
        try {
            module = Vst3Module::open(VODRIN_VST3_BUNDLE);
        } catch (const std::exception&) {
            return false;
        }
        return module->findClass("Audio Module Class") != nullptr;
    };
    // Interface is the class asked for (IComponent or IEditController).
    auto create = [&](const vst3::Uid& cid, const vst3::Uid& iid, auto* typed) -> void* {
        void* out = nullptr;
        if (module->factory()->createInstance(vst3::uidPointer(cid), vst3::uidPointer(iid), &out) !=
                vst3::kResultOk ||
            out == nullptr)
            return nullptr;
        auto* object = static_cast<decltype(typed)>(out);
        if (object->initialize(&application) != vst3::kResultOk) {
            object->release();
            return nullptr;
        }
        return object;
    };
    if (part == 2) {
        maker.make = [&]() -> void* {
            try {
                return new Vst3Instance(module);
            } catch (const std::exception&) {
                return nullptr;
            }
        };
        maker.end = [](void* instance) { delete static_cast<Vst3Instance*>(instance); };
    } else {
        maker.make = [&, part]() -> void* {
            const vst3::Uid processorCid = module->findClass("Audio Module Class")->cid;
            if (part == 0)
                return create(processorCid, vst3::IComponent_iid,
                              static_cast<vst3::IComponent*>(nullptr));
            const vodrin::vst3host::ClassDescription* controller =
                module->findClass("Component Controller Class");
            if (controller == nullptr) return nullptr;
            return create(controller->cid, vst3::IEditController_iid,
                          static_cast<vst3::IEditController*>(nullptr));
        };
        maker.end = [part](void* instance) {
            vst3::IPluginBase* object =
                part == 0
                    ? static_cast<vst3::IPluginBase*>(static_cast<vst3::IComponent*>(instance))
                    : static_cast<vst3::IEditController*>(instance);
            object->terminate();
            object->release();
        };
    }
    runMeasurement(state, maker);
}

BENCHMARK(vst2Instances)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(lv2Instances)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vst3Instances)
    ->ArgName("part")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
