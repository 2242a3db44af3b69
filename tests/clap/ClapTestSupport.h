// SPDX-License-Identifier: ISC
// The built vodrin-filter.clap through our CLAP host, for the CLAP tests:
// one module per test binary, fresh instances, and stereo test audio.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "ClapPluginInstance.h"

namespace vodrin::claptest {

inline std::shared_ptr<claphost::ClapModule> filterModule() {
    static std::shared_ptr<claphost::ClapModule> module =
        claphost::ClapModule::open(VODRIN_FILTER_CLAP);
    return module;
}

inline std::unique_ptr<claphost::ClapPluginInstance> freshFilter(bool hostExtensions = true) {
    return std::make_unique<claphost::ClapPluginInstance>(filterModule(), 0, hostExtensions);
}

// The effect's parameter IDs and the bypass's.
constexpr clap::clap_id EQ_GAIN = 0x45514761;      // "EQGa"
constexpr clap::clap_id EQ_FREQ = 0x45514672;      // "EQFr"
constexpr clap::clap_id EQ_FREQ_X10 = 0x45513130;  // "EQ10"
constexpr clap::clap_id ACTIVE = 0x41637476;       // "Actv"
constexpr clap::clap_id BYPASS = 0x62797073;       // "byps"

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(int frames) : left(frames), right(frames) {}
    float* channels[2] = {nullptr, nullptr};
    float* const* pointers() {
        channels[0] = left.data();
        channels[1] = right.data();
        return channels;
    }
};

// Reproducible noise in both channels (different in each).
inline Stereo noise(int frames, uint32_t seed = 5) {
    Stereo s(frames);
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.left[i] = static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / (1 << 24);
        seed = seed * 1664525u + 1013904223u;
        s.right[i] = static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / (1 << 24);
    }
    return s;
}

}  // namespace vodrin::claptest
