// SPDX-License-Identifier: ISC
#include "OutputLevel.h"

#include <cmath>
#include <cstdio>

namespace vodrin::render {

// `inner` is held by reference, so it must outlive this sink.
LevelMeterSink::LevelMeterSink(FrameSink& inner, int channels, double gain)
    : inner_(inner), channels_(channels), gain_(gain) {}

// Both write overloads come here. Peak and count describe the samples after the gain, which are
// also the ones `inner_` receives.
template <typename Sample>
void LevelMeterSink::meterAndPass(const Sample* interleaved, int64_t frames) {
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    const Sample* samples = interleaved;
    // The caller's buffer is const, so scaling needs a buffer of its own; at a gain of exactly 1.0
    // the caller's samples go on without a copy.
    if (gain_ != 1.0) {
        // The discarded branch of the `if constexpr` would return a vector of the wrong sample
        // type and not compile.
        std::vector<Sample>& scaled = [this]() -> std::vector<Sample>& {
            if constexpr (sizeof(Sample) == sizeof(float))
                return floatScaled_;
            else
                return doubleScaled_;
        }();
        scaled.resize(count);
        for (size_t i = 0; i < count; ++i)
            scaled[i] = static_cast<Sample>(static_cast<double>(interleaved[i]) * gain_);
        samples = scaled.data();
    }
    for (size_t i = 0; i < count; ++i) {
        const double magnitude = std::fabs(static_cast<double>(samples[i]));
        // A single infinity would pin the peak at infinity for the rest of the render. Such
        // samples are left out of the report but still passed on.
        if (!std::isfinite(magnitude)) continue;
        if (magnitude > report_.peak) report_.peak = magnitude;
        if (magnitude >= 1.0) ++report_.atOrAboveFullScale;
    }
    inner_.write(samples, frames);
}

void LevelMeterSink::write(const float* interleaved, int64_t frames) {
    meterAndPass(interleaved, frames);
}

void LevelMeterSink::write(const double* interleaved, int64_t frames) {
    meterAndPass(interleaved, frames);
}

double peakDbfs(double peak) {
    return peak > 0.0 ? 20.0 * std::log10(peak) : -INFINITY;
}

std::vector<std::string> clippingWarnings(const LevelReport& report, bool clippedByFormat,
                                          const std::string& formatWords) {
    std::vector<std::string> lines;
    char line[240];
    if (report.atOrAboveFullScale > 0) {
        std::snprintf(
            line, sizeof line,
            "warning: %lld sample(s) reached or passed full scale (peak %+.2f dBFS); %s",
            static_cast<long long>(report.atOrAboveFullScale), peakDbfs(report.peak),
            clippedByFormat
                ? ("the " + formatWords + " file holds them clipped to full scale").c_str()
                : ("the " + formatWords + " file keeps them, players will clip them").c_str());
        std::string text = line;
        // Just enough to bring the peak under full scale, rounded down to 0.1 dB.
        const double gain = std::floor((-peakDbfs(report.peak) - 0.1) * 10.0) / 10.0;
        // A peak of 1.25 is +1.94 dBFS: -1.94 - 0.1 = -2.04, floored to tenths gives --gain -2.1.
        std::snprintf(line, sizeof line, "; --gain %.1f keeps it below", gain);
        lines.push_back(text + line);
    }
    return lines;
}

}  // namespace vodrin::render
