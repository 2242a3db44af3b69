// SPDX-License-Identifier: ISC
#include "FrameStream.h"

#include <algorithm>
#include <utility>

namespace vodrin::render {

// Keeps whole signals in memory as interleaved doubles, for reading as a source or collecting as a
// sink. The source hands out whole frames from a moving position until none are left, and the sink
// appends every block to its vector.
VectorSource::VectorSource(std::vector<double> interleaved, int channels, double sampleRate)
    : samples_(std::move(interleaved)), channels_(std::max(channels, 1)), sampleRate_(sampleRate) {}

int64_t VectorSource::length() const {
    return static_cast<int64_t>(samples_.size()) / channels_;
}

template <typename Sample>
int64_t VectorSource::readAs(Sample* interleaved, int64_t frames) {
    // A negative request counts as 0; cast directly it would become a huge unsigned number.
    const size_t wanted =
        static_cast<size_t>(std::max<int64_t>(frames, 0)) * static_cast<size_t>(channels_);
    // Rounds down to whole frames. Seven stereo samples asked for as 4 frames give min(8, 7) / 2 *
    // 2 = 6, so 3 frames, which agrees with length(); the odd sample is never handed out.
    const size_t count = std::min(wanted, samples_.size() - position_) /
                         static_cast<size_t>(channels_) * static_cast<size_t>(channels_);
    for (size_t i = 0; i < count; ++i)
        interleaved[i] = static_cast<Sample>(samples_[position_ + i]);
    // count never exceeds what is left, so position_ stays within the size and the subtraction
    // above cannot wrap.
    position_ += count;
    return static_cast<int64_t>(count) / channels_;
}

int64_t VectorSource::read(float* interleaved, int64_t frames) {
    return readAs(interleaved, frames);
}
int64_t VectorSource::read(double* interleaved, int64_t frames) {
    return readAs(interleaved, frames);
}

void VectorSink::write(const float* interleaved, int64_t frames) {
    // Floats widen to double without loss, so tests can compare exact values.
    samples_.insert(samples_.end(), interleaved, interleaved + frames * channels_);
}

void VectorSink::write(const double* interleaved, int64_t frames) {
    samples_.insert(samples_.end(), interleaved, interleaved + frames * channels_);
}

}  // namespace vodrin::render
