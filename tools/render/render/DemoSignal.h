// SPDX-License-Identifier: ISC
// The built-in demonstration signal: bursts of pink-ish noise, then a
// logarithmic sine sweep across the audible range. Deterministic (a fixed
// pseudo-random generator), so two renders of the demo compare bit for bit.
#pragma once

#include <cstdint>

#include "FrameStream.h"

namespace vodrin::render {

class DemoSignal : public FrameSource {
public:
    static constexpr double kNoiseSeconds = 2.5;
    static constexpr double kSweepSeconds = 3.5;
    static constexpr double kSweepStartHz = 20.0;
    static constexpr double kSweepEndHz = 20000.0;
    static constexpr double kSweepLevel = 0.25;  // -12 dBFS

    DemoSignal(double sampleRate, int channels);
    int channels() const override { return channels_; }
    double sampleRate() const override { return sampleRate_; }
    int64_t length() const override { return length_; }
    int64_t read(float* interleaved, int64_t frames) override;
    int64_t read(double* interleaved, int64_t frames) override;

private:
    // The current frame's sample for `channel`; readAs advances the frame.
    double next(int channel);
    template <typename Sample>
    int64_t readAs(Sample* interleaved, int64_t frames);
    double noise(int channel);
    double sweep(double seconds) const;

    double sampleRate_;
    int channels_;
    int64_t length_;
    int64_t position_ = 0;
    double sweepEndHz_;
    uint32_t random_[2] = {0x9e3779b9u, 0x7f4a7c15u};  // one generator per side
    double pink_[2][3] = {};
};

// Gain of a fade in/out of `fade` seconds at the edges of a span of `span` seconds.
double edgeFade(double seconds, double span, double fade);

}  // namespace vodrin::render
