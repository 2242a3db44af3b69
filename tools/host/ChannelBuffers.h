// SPDX-License-Identifier: ISC
// Non-interleaved sample buffers with the pointer array that processReplacing
// and processDoubleReplacing take. Sized once, outside the audio path.
#pragma once

#include <algorithm>
#include <vector>

namespace vodrin::host {

// Holds the samples of all channels end to end in one block, with an array of pointers to where
// each channel starts. resize() rebuilds both and zeroes the samples, so pointers taken before it
// must be fetched again.
template <typename Sample>
class ChannelBuffers {
public:
    ChannelBuffers() = default;
    ChannelBuffers(int channels, int frames) { resize(channels, frames); }

    void resize(int channels, int frames) {
        channels_ = std::max(channels, 0);
        frames_ = std::max(frames, 0);
        // May move the storage, so the channel pointers are computed only afterwards.
        data_.assign(static_cast<size_t>(channels_) * static_cast<size_t>(frames_), Sample(0));
        pointers_.resize(static_cast<size_t>(channels_) + 1);  // never empty: data() is non-null
        // With 2 channels of 512 frames, channel 1 starts at sample 512.
        for (int c = 0; c < channels_; ++c)
            pointers_[static_cast<size_t>(c)] =
                data_.data() + static_cast<size_t>(c) * static_cast<size_t>(frames_);
        pointers_[static_cast<size_t>(channels_)] = nullptr;
    }

    void clear() { std::fill(data_.begin(), data_.end(), Sample(0)); }

    int channels() const { return channels_; }
    int frames() const { return frames_; }
    // The index is not checked; it must lie between 0 and channels() - 1.
    Sample* channel(int c) { return pointers_[static_cast<size_t>(c)]; }
    const Sample* channel(int c) const { return pointers_[static_cast<size_t>(c)]; }
    Sample** pointers() { return pointers_.data(); }

private:
    int channels_ = 0;
    int frames_ = 0;
    std::vector<Sample> data_;
    // Gives pointers() a valid array even before the first resize().
    std::vector<Sample*> pointers_ = std::vector<Sample*>(1, nullptr);
};

}  // namespace vodrin::host
