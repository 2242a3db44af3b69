// SPDX-License-Identifier: ISC
// Interleaved audio streams the renderer reads from and writes to: audio
// files, the built-in demo signal and, in tests, plain vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vodrin::render {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual int channels() const = 0;
    virtual double sampleRate() const = 0;
    // Total frames when known, else -1 (used for the progress bar only).
    virtual int64_t length() const = 0;
    // Read up to `frames` interleaved frames; answers how many were read, 0 at the end.
    virtual int64_t read(float* interleaved, int64_t frames) = 0;
    virtual int64_t read(double* interleaved, int64_t frames) = 0;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void write(const float* interleaved, int64_t frames) = 0;
    virtual void write(const double* interleaved, int64_t frames) = 0;
};

// Whole signals in memory, interleaved as doubles.
class VectorSource : public FrameSource {
public:
    VectorSource(std::vector<double> interleaved, int channels, double sampleRate);
    int channels() const override { return channels_; }
    double sampleRate() const override { return sampleRate_; }
    int64_t length() const override;
    int64_t read(float* interleaved, int64_t frames) override;
    int64_t read(double* interleaved, int64_t frames) override;

private:
    template <typename Sample>
    int64_t readAs(Sample* interleaved, int64_t frames);

    std::vector<double> samples_;
    int channels_;
    double sampleRate_;
    size_t position_ = 0;
};

class VectorSink : public FrameSink {
public:
    explicit VectorSink(int channels) : channels_(channels) {}
    void write(const float* interleaved, int64_t frames) override;
    void write(const double* interleaved, int64_t frames) override;
    const std::vector<double>& samples() const { return samples_; }
    int64_t frames() const {
        return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0;
    }

private:
    int channels_;
    std::vector<double> samples_;
};

}  // namespace vodrin::render
