// SPDX-License-Identifier: ISC
// Watches the level of what is written: the peak, and how many samples
// reach or pass full scale (1.0), where integer formats clip. Optionally
// scales the samples by a fixed gain first (--gain).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameStream.h"

namespace vodrin::render {

struct LevelReport {
    double peak = 0.0;               // largest magnitude written
    int64_t atOrAboveFullScale = 0;  // samples with a magnitude of 1.0 or more
};

class LevelMeterSink : public FrameSink {
public:
    LevelMeterSink(FrameSink& inner, int channels, double gain = 1.0);
    void write(const float* interleaved, int64_t frames) override;
    void write(const double* interleaved, int64_t frames) override;
    const LevelReport& report() const { return report_; }

private:
    template <typename Sample>
    void meterAndPass(const Sample* interleaved, int64_t frames);

    FrameSink& inner_;
    int channels_;
    double gain_;
    LevelReport report_;
    std::vector<float> floatScaled_;
    std::vector<double> doubleScaled_;
};

// 20 log10(peak), or -inf for silence.
double peakDbfs(double peak);

// The warnings printed after a render whose output reached full scale (how
// many samples, the peak in dBFS, what the file holds); none when it did not.
// NaN and infinity are not measured here: FiniteSampleSink deals with them.
std::vector<std::string> clippingWarnings(const LevelReport& report, bool clippedByFormat,
                                          const std::string& formatWords);

}  // namespace vodrin::render
