// SPDX-License-Identifier: ISC
#include "FormatSignals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vodrin::formats {

Planar testSignal(int channels, int frames, uint32_t seed) {
    Planar signal(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    // The generator state runs on from one channel to the next, so the channels carry different
    // noise.
    uint32_t state = seed * 2654435761u + 12345u;
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < frames; ++i) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits convert to float exactly, giving values from -0.5 up to but not
            // including 0.5.
            const float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
            signal[static_cast<size_t>(c)][static_cast<size_t>(i)] = noise;
        }
        // Channel 0 has impulses at 97, 1106 and so on; the odd step flips the parity, so their
        // signs alternate.
        for (int i = 97 * (c + 1); i < frames; i += 1009)
            signal[static_cast<size_t>(c)][static_cast<size_t>(i)] = (i & 1) ? 1.0f : -1.0f;
    }
    return signal;
}

// The pattern needs a positive length somewhere, because empty blocks do not advance the loop.
// Every channel must be as long as the first.
Planar processInBlocks(FormatInstance& instance, const Planar& signal,
                       const std::vector<int>& pattern, bool inPlace) {
    const int channels = static_cast<int>(signal.size());
    const int frames = channels > 0 ? static_cast<int>(signal[0].size()) : 0;
    Planar input = signal;
    Planar output(signal.size(), std::vector<float>(static_cast<size_t>(frames), 0.0f));
    std::vector<float*> in(static_cast<size_t>(channels));
    std::vector<float*> out(static_cast<size_t>(channels));
    size_t step = 0;
    for (int done = 0; done < frames;) {
        int length = pattern.empty() ? frames : pattern[step++ % pattern.size()];
        // The last block is cut to what remains: 3000 frames in blocks of 512 end with one of 440.
        length = std::min(length, frames - done);
        for (int c = 0; c < channels; ++c) {
            in[static_cast<size_t>(c)] = input[static_cast<size_t>(c)].data() + done;
            out[static_cast<size_t>(c)] =
                (inPlace ? input : output)[static_cast<size_t>(c)].data() + done;
        }
        instance.process(in.data(), out.data(), length);
        done += length;
    }
    return inPlace ? input : output;
}

// Channels are searched in turn, so a later channel may differ at an earlier frame. Unequal shapes
// answer 0. Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match.
long firstDifference(const Planar& a, const Planar& b) {
    if (a.size() != b.size()) return 0;
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) return 0;
        for (size_t i = 0; i < a[c].size(); ++i)
            if (std::memcmp(&a[c][i], &b[c][i], sizeof(float)) != 0) return static_cast<long>(i);
    }
    return -1;
}

bool allFinite(const Planar& signal) {
    for (const auto& channel : signal)
        for (float v : channel)
            if (!std::isfinite(v)) return false;
    return true;
}

std::vector<uint8_t> stateChunk(const std::vector<uint8_t>& state) {
    if (state.size() < 24 || state[0] != 'P' || state[1] != 'm' || state[2] != 't' ||
        state[3] != 'r')
        return state;
    // The big-endian length counts from the tag: 0, 0, 0, 0x38 gives 56 bytes in all.
    const size_t total = (size_t(state[8]) << 24) | (size_t(state[9]) << 16) |
                         (size_t(state[10]) << 8) | size_t(state[11]);
    // A length shorter than the header or past the data leaves the state whole.
    if (total < 24 || total > state.size()) return state;
    return std::vector<uint8_t>(state.begin(), state.begin() + long(total));
}

}  // namespace vodrin::formats
