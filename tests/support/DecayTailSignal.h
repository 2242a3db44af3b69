// SPDX-License-Identifier: ISC
// The signal whose decay tail shows whether a filter's result depends on how
// the stream is cut into blocks: a noise burst, a sine, one unit impulse and
// then silence, as float samples at 44.1 kHz. After the impulse the recursive
// memories decay through every magnitude down to the bottom of the double
// range, where any rounding that happens only at block ends shows.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vodrin::testsignals {

constexpr double DECAY_TAIL_RATE = 44100.0;
constexpr int DECAY_TAIL_BURST = 1024;
constexpr int DECAY_TAIL_TONE = 1024;
// The impulse's frame; silence follows to the end.
constexpr int DECAY_TAIL_IMPULSE = DECAY_TAIL_BURST + DECAY_TAIL_TONE;
constexpr int DECAY_TAIL_FRAMES = 4096;

// [channel][frame]; the channels' noise differs, the rest is the same.
inline std::vector<std::vector<float>> decayTailSignal(int channels) {
    std::vector<std::vector<float>> signal(static_cast<size_t>(channels),
                                           std::vector<float>(DECAY_TAIL_FRAMES, 0.0f));
    for (int c = 0; c < channels; ++c) {
        std::vector<float>& x = signal[static_cast<size_t>(c)];
        uint32_t state = 0x9e3779b9u * static_cast<uint32_t>(c + 1);
        for (int i = 0; i < DECAY_TAIL_BURST; ++i) {
            state = state * 1664525u + 1013904223u;
            x[static_cast<size_t>(i)] = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        }
        const double step = 2.0 * 3.141592653589793 * 440.0 / DECAY_TAIL_RATE;
        for (int i = 0; i < DECAY_TAIL_TONE; ++i) {
            x[static_cast<size_t>(DECAY_TAIL_BURST + i)] =
                static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
        }
        x[DECAY_TAIL_IMPULSE] = 1.0f;
    }
    return signal;
}

}  // namespace vodrin::testsignals
