// SPDX-License-Identifier: ISC
#include "DemoSignal.h"

#include <algorithm>
#include <cmath>

namespace vodrin::render {

namespace {

// Generates a test signal frame by frame: faded bursts of filtered noise, followed by a rising
// sine sweep. Both read overloads go through readAs, which asks next for one sample per channel
// and then advances the shared frame position. The noise depends on generator and filter state
// carried from call to call, while the sweep is computed from the time alone and is therefore the
// same on both sides.
constexpr double kPi = 3.14159265358979323846;
constexpr double kBurstOn = 0.3;  // seconds of noise per burst
constexpr double kBurstPeriod = 0.5;
constexpr double kNoiseLevel = 0.08;
constexpr double kFade = 0.005;

// A state of zero would stay zero for ever, so the seeds must not be zero.
uint32_t xorshift(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

// Raised-cosine gain measured from the nearer edge: 0 at or outside the span, 0.5 at half the
// fade, 1 from a full fade inwards.
double edgeFade(double seconds, double span, double fade) {
    const double edge = std::min(seconds, span - seconds);
    if (edge <= 0.0) return 0.0;
    if (edge >= fade) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * edge / fade);
}

// Channels are held to 1 or 2 because the generator and filter arrays have two rows. The sweep
// stops below half the sample rate: at 44100 Hz it ends at 19845 Hz, at 48000 Hz at the full
// 20000.
DemoSignal::DemoSignal(double sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(std::clamp(channels, 1, 2)),
      length_(static_cast<int64_t>(std::llround((kNoiseSeconds + kSweepSeconds) * sampleRate))),
      sweepEndHz_(std::min(kSweepEndHz, 0.45 * sampleRate)) {}

// White noise through a three-pole pinking filter: roughly -3 dB per octave.
double DemoSignal::noise(int channel) {
    // Maps the 32-bit value to the range from -1 up to just below 1.
    const double white = static_cast<double>(xorshift(random_[channel])) / 2147483648.0 - 1.0;
    double* b = pink_[channel];
    b[0] = 0.99765 * b[0] + white * 0.0990460;
    b[1] = 0.96300 * b[1] + white * 0.2965164;
    b[2] = 0.57000 * b[2] + white * 1.0526913;
    return b[0] + b[1] + b[2] + white * 0.1848;
}

// Exponential sweep: the phase is the integral of f(t) = f1 * (f2/f1)^(t/T).
double DemoSignal::sweep(double seconds) const {
    const double rate = std::log(sweepEndHz_ / kSweepStartHz);
    const double phase = 2.0 * kPi * kSweepStartHz * kSweepSeconds / rate *
                         (std::exp(seconds / kSweepSeconds * rate) - 1.0);
    return kSweepLevel * std::sin(phase) * edgeFade(seconds, kSweepSeconds, 0.01);
}

double DemoSignal::next(int channel) {
    const double seconds = static_cast<double>(position_) / sampleRate_;
    if (seconds < kNoiseSeconds) {
        const double value = noise(channel);  // the filters run through the gaps too
        // Time within the current period: at 0.7 s it is 0.2 and the burst sounds, at 0.9 s it is
        // 0.4 and the gap is silent.
        const double inBurst = std::fmod(seconds, kBurstPeriod);
        if (inBurst >= kBurstOn) return 0.0;
        return std::clamp(kNoiseLevel * value * edgeFade(inBurst, kBurstOn, kFade), -1.0, 1.0);
    }
    return sweep(seconds - kNoiseSeconds);
}

template <typename Sample>
int64_t DemoSignal::readAs(Sample* interleaved, int64_t frames) {
    // frames must not be negative, since clamp needs its lower bound to be no higher than its
    // upper. At the end the count is 0.
    const int64_t count = std::clamp<int64_t>(length_ - position_, 0, frames);
    for (int64_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels_; ++c)
            interleaved[i * channels_ + c] = static_cast<Sample>(next(c));
        // Advanced after all channels have their sample, so both sides share one time.
        ++position_;
    }
    return count;
}

int64_t DemoSignal::read(float* interleaved, int64_t frames) {
    return readAs(interleaved, frames);
}
int64_t DemoSignal::read(double* interleaved, int64_t frames) {
    return readAs(interleaved, frames);
}

}  // namespace vodrin::render
