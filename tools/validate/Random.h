// SPDX-License-Identifier: ISC
// A small seeded generator (splitmix64) whose sequence is the same on every
// platform and library, so a printed seed replays a run exactly.
#pragma once

#include <cstdint>

namespace vodrin::validate {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 <= n < bound (bound > 0).
    uint32_t below(uint32_t bound) { return static_cast<uint32_t>(next() % bound); }
    // Uniform in [0, 1].
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }
    bool chance(uint32_t percent) { return below(100) < percent; }

private:
    uint64_t state_;
};

}  // namespace vodrin::validate
