// SPDX-License-Identifier: ISC
// LV2 lets a host save state while its audio thread runs the plug-in: here
// one thread runs and automates through a port while another saves, and every
// saved state is a whole chunk of the effect (run under ThreadSanitizer in CI).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "LV2UridMap.h"
#include "Lv2TestSupport.h"

namespace {

// The test loads the plug-in binary, connects its ports to local variables and buffers, and starts
// a thread that calls run 4000 times with changing controls. Until that thread clears the flag,
// the main thread saves state again and again through a callback that copies the bytes into a
// fresh record. A record counts as whole when it has the full size and the expected first bytes.
struct Saved {
    std::vector<uint8_t> bytes;
};

// Each store replaces the bytes before it, so only the last value stored in a save would remain.
LV2_State_Status keep(LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t,
                      uint32_t) {
    const auto* data = static_cast<const uint8_t*>(value);
    static_cast<Saved*>(handle)->bytes.assign(data, data + size);
    return LV2_STATE_SUCCESS;
}

TEST(Lv2Threads, StateSavedWhileTheAudioThreadRunsAndAutomatesIsAlwaysWhole) {
    void* library =
        dlopen((lv2test::bundle() + "/vodrin-filter.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry =
        reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(library, "lv2_descriptor"));
    ASSERT_NE(entry, nullptr);
    const LV2_Descriptor* d = entry(0);
    LV2UridMap map;
    const LV2_Feature mapFeature = {LV2_URID__map, map.feature()};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LV2_Handle plugin = d->instantiate(d, 48000.0, lv2test::bundle().c_str(), features);
    ASSERT_NE(plugin, nullptr);
    float controls[4] = {0.0f, 230.0f, 0.0f, 1.0f};
    float latency = 0.0f;
    std::vector<float> in(64, 0.25f), outL(64), outR(64);
    for (uint32_t p = 0; p < 4; ++p) d->connect_port(plugin, p, &controls[p]);
    d->connect_port(plugin, 4, &latency);
    d->connect_port(plugin, 5, in.data());
    d->connect_port(plugin, 6, in.data());
    d->connect_port(plugin, 7, outL.data());
    d->connect_port(plugin, 8, outR.data());
    d->activate(plugin);
    const auto* state =
        static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));
    ASSERT_NE(state, nullptr);

    std::atomic<bool> running{true};
    std::thread audio([&] {
        for (int k = 0; k < 4000; ++k) {
            // Gain runs from -6 to 6 and frequency stays within 26 to 2025: k = 100 gives 3 and
            // 1726.
            controls[0] = static_cast<float>((k % 13) - 6);  // dB
            controls[1] = static_cast<float>(26 + (k * 37) % 2000);
            controls[2] = static_cast<float>(k % 2);
            d->run(plugin, 64);
        }
        running = false;
    });
    int saves = 0;
    int whole = 0;
    // The second condition forces one save even if the audio thread finishes first, so the final
    // check never compares 0 with 0.
    while (running.load() || saves == 0) {
        Saved saved;
        state->save(plugin, keep, &saved, LV2_STATE_IS_POD, nullptr);
        ++saves;
        // The size is tested first, so memcmp never reads past a short or empty result.
        if (saved.bytes.size() == 56 && std::memcmp(saved.bytes.data(), "Pmtr", 4) == 0) ++whole;
    }
    // No run call may overlap deactivate or cleanup, and the library must stay loaded until both
    // return.
    audio.join();
    d->deactivate(plugin);
    d->cleanup(plugin);
    dlclose(library);
    EXPECT_EQ(whole, saves);
}

}  // namespace
