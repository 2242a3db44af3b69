// SPDX-License-Identifier: ISC
#include "FiniteSamples.h"

#include <cmath>
#include <utility>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Passes blocks of samples on to another sink after checking each sample for NaN and infinity.
// Both write overloads share checkAndPass, which either throws at the first bad sample or zeroes
// it in a private copy and records it in the report. nonFiniteWarning turns that report into text
// for the user.
std::string position(int64_t frame, int channel) {
    return "frame " + std::to_string(frame) + ", channel " + std::to_string(channel);
}

}  // namespace

// The inner sink is held by reference and must outlive this one; channels must be above zero,
// since positions are found by dividing by it.
FiniteSampleSink::FiniteSampleSink(FrameSink& inner, int channels, bool refuse, std::string output)
    : inner_(inner), channels_(channels), refuse_(refuse), output_(std::move(output)) {}

template <typename Sample>
void FiniteSampleSink::checkAndPass(const Sample* interleaved, int64_t frames) {
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    // Picks the buffer that matches the sample type. Both are members so that their capacity is
    // reused from block to block.
    std::vector<Sample>& copy = [this]() -> std::vector<Sample>& {
        if constexpr (sizeof(Sample) == sizeof(float))
            return floatCopy_;
        else
            return doubleCopy_;
    }();
    // The caller's own data goes through uncopied until a bad sample turns up.
    const Sample* passed = interleaved;
    for (size_t i = 0; i < count; ++i) {
        if (std::isfinite(interleaved[i])) continue;
        // With 2 channels and 512 frames already passed, index 5 is frame 514, channel 2.
        const int64_t frame = framesPassed_ + static_cast<int64_t>(i / channels_);
        const int channel = static_cast<int>(i % channels_) + 1;
        // Thrown before the inner write, so nothing of this block goes on, though earlier blocks
        // already have.
        if (refuse_)
            throw HostError("the output holds a NaN or infinite sample at " +
                            position(frame, channel) + "; " + output_ +
                            " is not written (without --refuse-non-finite such samples are "
                            "written as silence)");
        if (report_.count == 0) {
            report_.firstFrame = frame;
            report_.firstChannel = channel;
        }
        ++report_.count;
        // Still pointing at the input means no copy exists yet. The whole block is copied once,
        // and later bad samples are just zeroed in it; copying again would bring back those
        // already replaced.
        if (passed == interleaved) {
            copy.assign(interleaved, interleaved + count);
            passed = copy.data();
        }
        copy[i] = Sample(0);
    }
    framesPassed_ += frames;
    inner_.write(passed, frames);
}

void FiniteSampleSink::write(const float* interleaved, int64_t frames) {
    checkAndPass(interleaved, frames);
}

void FiniteSampleSink::write(const double* interleaved, int64_t frames) {
    checkAndPass(interleaved, frames);
}

std::string nonFiniteWarning(const NonFiniteReport& report) {
    if (report.count == 0) return "";
    return "warning: the output held " + std::to_string(report.count) +
           " NaN or infinite sample(s), the first at " +
           position(report.firstFrame, report.firstChannel) +
           "; they are written as silence (--refuse-non-finite refuses such a render)";
}

}  // namespace vodrin::render
