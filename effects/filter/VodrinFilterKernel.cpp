// SPDX-License-Identifier: ISC
// VodrinFilter's sample loop, for float and for double buffers. Inside it
// everything is double precision, each sum and product in a fixed order, so
// the output is reproducible sample for sample and independent of how the
// stream is cut into blocks. It allocates nothing, locks nothing and makes
// no system call.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "FilterKernelSteps.h"
#include "VodrinFilter.h"

using namespace FilterKernelSteps;

namespace {

// Whether every output channel either is its own input or lies apart from
// all other channels' inputs and outputs. Only then may the channels be run
// one after another, with frames read ahead; any other layout takes the
// sample-by-sample loop, whose order defines the result.
template <typename T>
bool channelsApart(T** inputs, T** outputs, int32_t count, int32_t channels) {
    const uintptr_t bytes = sizeof(T) * static_cast<uintptr_t>(count);
    const auto overlap = [bytes](const T* x, const T* y) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(x);
        const uintptr_t b = reinterpret_cast<uintptr_t>(y);
        return a < b + bytes && b < a + bytes;
    };
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t d = 0; d < channels; ++d) {
            const bool ownInput = c == d && outputs[c] == inputs[d];
            if (!ownInput && overlap(outputs[c], inputs[d])) return false;
            if (c != d && overlap(outputs[c], outputs[d])) return false;
        }
    }
    return true;
}

// A float as it comes back from a double: the plain loop's widening and
// narrowing, done by the conversion instructions themselves so that the
// compiler cannot drop the round trip. Unchanged, except that a signalling
// NaN comes back quiet and, in the processing guard's denormals-are-zero
// mode, a subnormal comes back as zero of its sign, as in the plain loop.
inline float throughDouble(float x) {
    const __m128d wide = _mm_cvtss_sd(_mm_setzero_pd(), _mm_set_ss(x));
    return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), wide));
}

// Four floats through double, as throughDouble.
inline __m128 throughDouble(__m128 x) {
    const __m128 low = _mm_cvtpd_ps(_mm_cvtps_pd(x));
    const __m128 high = _mm_cvtpd_ps(_mm_cvtps_pd(_mm_movehl_ps(x, x)));
    return _mm_movelh_ps(low, high);
}

// The input 16 frames later: out[16 + i] = throughDouble(in[i]) for i below
// n, from the last frame to the first, so that in place every input is read
// before it is overwritten. Answers the larger of peak and the largest
// magnitude copied (a NaN changes nothing: the maximum keeps its second
// operand when the first is a NaN, as peak's own comparison does).
inline float copyDelayed(const float* in, float* out, int32_t n, float peak) {
    const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 peaks = _mm_set1_ps(peak);
    int32_t i = n;
    for (; i >= 4; i -= 4) {
        const __m128 x = _mm_loadu_ps(in + i - 4);
        peaks = _mm_max_ps(_mm_and_ps(x, magnitudeBits), peaks);
        _mm_storeu_ps(out + VodrinFilter::LATENCY + i - 4, throughDouble(x));
    }
    peaks = _mm_max_ps(peaks, _mm_movehl_ps(peaks, peaks));
    peaks = _mm_max_ss(peaks, _mm_shuffle_ps(peaks, peaks, 1));
    peak = _mm_cvtss_f32(peaks);
    for (--i; i >= 0; --i) {
        const float magnitude = std::fabs(in[i]);
        peak = magnitude > peak ? magnitude : peak;
        out[VodrinFilter::LATENCY + i] = throughDouble(in[i]);
    }
    return peak;
}

inline double copyDelayed(const double* in, double* out, int32_t n, double peak) {
    const __m128d magnitudeBits = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    __m128d peaks = _mm_set1_pd(peak);
    int32_t i = n;
    for (; i >= 2; i -= 2) {
        const __m128d x = _mm_loadu_pd(in + i - 2);
        peaks = _mm_max_pd(_mm_and_pd(x, magnitudeBits), peaks);
        _mm_storeu_pd(out + VodrinFilter::LATENCY + i - 2, x);
    }
    peaks = _mm_max_sd(peaks, _mm_unpackhi_pd(peaks, peaks));
    peak = _mm_cvtsd_f64(peaks);
    if (i == 1) {
        const double magnitude = std::fabs(in[0]);
        peak = magnitude > peak ? magnitude : peak;
        out[VodrinFilter::LATENCY] = in[0];
    }
    return peak;
}

}  // namespace

void VodrinFilter::processFloat(float** inputs, float** outputs, int32_t sampleFrames) {
    processGeneric(inputs, outputs, sampleFrames);
}

void VodrinFilter::processDouble(double** inputs, double** outputs, int32_t sampleFrames) {
    processGeneric(inputs, outputs, sampleFrames);
}

template <typename T>
void VodrinFilter::processGeneric(T** inputs, T** outputs, int32_t count) {
    // The newest complete settings, kept for the whole block.
    const FilterSettings& block = settings.acquire();

    // Without buffers (released, or their allocation failed) or with a block
    // longer than they were made for, the block is not processed.
    if (inputBufferLength == 0 || count < 0 || count > getBlockSize()) return;

    int32_t channels = getInputCount() < getOutputCount() ? getInputCount() : getOutputCount();
    if (channels > MAX_CHANNELS) channels = MAX_CHANNELS;

    const bool wetPath = block.mix > 1e-6 || block.mixTarget > 0.5;
    const bool vectorised = kernelForm != FilterWetBlock::Form::PLAIN &&
                            channelsApart(inputs, outputs, count, channels);
    bool clip = false;
    if (wetPath) {
        clip = vectorised ? processWetVectorised(inputs, outputs, count, channels, block)
                          : processWet(inputs, outputs, count, channels, block);
    } else {
        clip = vectorised ? processDryBlockwise(inputs, outputs, count, channels)
                          : processDry(inputs, outputs, count, channels);
    }
    if (clip) clipped.store(1, std::memory_order_relaxed);
    finishBlock(channels);
}

// Low-pass, interpolate, tilt at the oversampled rate, keep the first phase
// and mix with the delayed input. Answers whether a wet value reached full
// scale.
template <typename T>
bool VodrinFilter::processWet(T** inputs, T** outputs, int32_t count, int32_t channels,
                              const FilterSettings& block) {
    const int32_t factor = oversampling;
    const double b0 = block.b0;
    const double b1 = block.b1;
    const double a1 = block.a1;
    const double tilt = block.gain;
    const double share = block.mix;
    const double smoothing = preFilterCoefficient;
    bool clip = false;
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t c = channels - 1; c >= 0; --c) {
            const double x = static_cast<double>(inputs[c][i]);
            preFilterState[c] = onePoleLowPass(x, preFilterState[c], smoothing);
            double* h = inputBuffers[c].get() + inputBufferPosition;
            h[WINDOW_TAPS - 1] = preFilterState[c];
            double& state = sectionState[c][0];
            const double wet = tiltStep(polyphaseDot(polyphaseTaps[0], h), state, b0, b1, a1, tilt);
            // The later phases only advance the section at the oversampled rate.
            for (int32_t phase = 1; phase < factor; ++phase) {
                tiltStep(polyphaseDot(polyphaseTaps[phase], h), state, b0, b1, a1, tilt);
            }
            double& slot = dryDelay[c][dryDelayPosition];
            const double output = mixDryWet(slot, wet, share);
            slot = x;
            outputs[c][i] = static_cast<T>(output);
            if (reachesFullScale(wet)) clip = true;
        }
        dryDelayPosition = (dryDelayPosition + 1) % LATENCY;
        inputBufferPosition = inputBufferPosition + 1;
    }
    return clip;
}

// The input delayed by the same 16 samples, nothing else touched. Answers
// whether an input sample reached full scale.
template <typename T>
bool VodrinFilter::processDry(T** inputs, T** outputs, int32_t count, int32_t channels) {
    bool clip = false;
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t c = channels - 1; c >= 0; --c) {
            const T x = inputs[c][i];
            double& slot = dryDelay[c][dryDelayPosition];
            outputs[c][i] = static_cast<T>(slot);
            slot = static_cast<double>(x);
            if (reachesFullScale(x)) clip = true;
        }
        dryDelayPosition = (dryDelayPosition + 1) % LATENCY;
    }
    return clip;
}

// The wet path through the vectorised form chosen; the same result as
// processWet, memory for memory.
template <typename T>
bool VodrinFilter::processWetVectorised(T** inputs, T** outputs, int32_t count, int32_t channels,
                                        const FilterSettings& block) {
    double* buffers[MAX_CHANNELS] = {};
    for (int32_t c = 0; c < channels; ++c) buffers[c] = inputBuffers[c].get();
    const FilterWetBlock::Block<T> job{inputs,
                                       outputs,
                                       count,
                                       channels,
                                       oversampling,
                                       buffers,
                                       inputBufferPosition,
                                       dryDelay,
                                       dryDelayPosition,
                                       preFilterState,
                                       sectionState,
                                       preFilterCoefficient,
                                       block.b0,
                                       block.b1,
                                       block.a1,
                                       block.gain,
                                       block.mix,
                                       &broadcastTaps[0][0][0],
                                       pairWindow,
                                       pairDelayed};
    const bool clip = kernelForm == FilterWetBlock::Form::AVX2 ? FilterWetBlock::runAvx2(job)
                                                               : FilterWetBlock::runSse2(job);
    dryDelayPosition = (dryDelayPosition + count) % LATENCY;
    inputBufferPosition = inputBufferPosition + count;
    return clip;
}

// The dry path a channel at a time, in one pass: the first 16 outputs come
// from the ring, the rest are the input 16 frames earlier, and the ring
// keeps the last 16 inputs. The same values as processDry, which passes
// each through double.
template <typename T>
bool VodrinFilter::processDryBlockwise(T** inputs, T** outputs, int32_t count, int32_t channels) {
    // reachesFullScale as the largest magnitude, in a form that vectorises;
    // a NaN leaves the peak alone, as it reaches nothing.
    T peak = T(0);
    const int32_t head = count < LATENCY ? count : LATENCY;
    for (int32_t c = channels - 1; c >= 0; --c) {
        const T* in = inputs[c];
        T* out = outputs[c];
        double* ring = dryDelay[c];
        double delayed[LATENCY];
        for (int32_t i = 0; i < head; ++i)
            delayed[i] = ring[(dryDelayPosition + i) & (LATENCY - 1)];
        // The last inputs go to the ring before any output is written: an
        // output may be its own input.
        for (int32_t i = count - head; i < count; ++i) {
            const T x = in[i];
            const T magnitude = std::fabs(x);
            peak = magnitude > peak ? magnitude : peak;
            ring[(dryDelayPosition + i) & (LATENCY - 1)] = static_cast<double>(x);
        }
        if (count > LATENCY) peak = copyDelayed(in, out, count - LATENCY, peak);
        for (int32_t i = 0; i < head; ++i) out[i] = static_cast<T>(delayed[i]);
    }
    dryDelayPosition = (dryDelayPosition + count) % LATENCY;
    return peak >= T(1);
}

// After every block, whichever path ran.
void VodrinFilter::finishBlock(int32_t channels) {
    // No rounding of the recursive memories here: adding and subtracting a
    // threshold at the end of each block quantises a decaying tail to the
    // spacing of doubles near the threshold at wherever the block happens to
    // end, so the tail would depend on the block size. The processing guard
    // runs every block with flush-to-zero instead, which stops subnormal
    // arithmetic the same way at every sample.

    // A NaN or infinity in a recursive memory would never leave it: such a
    // channel starts afresh, as after a reset, and recovers as soon as its
    // input is finite again. Finite memories are left exactly as they are.
    for (int32_t c = channels - 1; c >= 0; --c) {
        if (!std::isfinite(sectionState[c][0]) || !std::isfinite(sectionState[c][1]) ||
            !std::isfinite(preFilterState[c])) {
            clearChannel(c);
        }
    }

    // Slide the window back to the start before the next block could run
    // past the end of the buffer.
    if (static_cast<int64_t>(inputBufferPosition) + getBlockSize() > WINDOW_MOVE_LIMIT) {
        for (int32_t c = channels - 1; c >= 0; --c) {
            double* buffer = inputBuffers[c].get();
            std::memmove(buffer, buffer + inputBufferPosition, sizeof(double) * (WINDOW_TAPS - 1));
        }
        inputBufferPosition = 0;
    }
}

template void VodrinFilter::processGeneric<float>(float**, float**, int32_t);
template void VodrinFilter::processGeneric<double>(double**, double**, int32_t);
