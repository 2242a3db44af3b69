// SPDX-License-Identifier: ISC
// The last stage before an encoder: no NaN or infinity gets past it. Encoders
// handle them badly (the MP3 encoder aborts the process, FLAC refuses the
// block, integer formats turn them into arbitrary values), so each one is
// replaced by silence and counted, or the render is refused at the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameStream.h"

namespace vodrin::render {

struct NonFiniteReport {
    int64_t count = 0;
    int64_t firstFrame = -1;  // counted from 0 in what was written
    int firstChannel = 0;     // counted from 1
};

class FiniteSampleSink : public FrameSink {
public:
    // With `refuse`, the first non-finite sample throws HostError naming it
    // and `output`; otherwise it is written as 0.
    FiniteSampleSink(FrameSink& inner, int channels, bool refuse, std::string output);
    void write(const float* interleaved, int64_t frames) override;
    void write(const double* interleaved, int64_t frames) override;
    const NonFiniteReport& report() const { return report_; }

private:
    template <typename Sample>
    void checkAndPass(const Sample* interleaved, int64_t frames);

    FrameSink& inner_;
    int channels_;
    bool refuse_;
    std::string output_;
    int64_t framesPassed_ = 0;
    NonFiniteReport report_;
    std::vector<float> floatCopy_;
    std::vector<double> doubleCopy_;
};

// The warning for a render whose output held non-finite samples, "" when it held none.
std::string nonFiniteWarning(const NonFiniteReport& report);

}  // namespace vodrin::render
