// SPDX-License-Identifier: ISC
// Shared helpers of the filter tests: a view of the filter's inner values,
// stream processing in chosen block cuts, and sine measurement.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "VodrinFilter.h"

constexpr double TEST_PI = 3.141592653589793;

// Opens the filter's protected members to the tests.
class FilterProbe : public VodrinFilter {
public:
    FilterProbe(float rate = 44100.0f, int32_t block = 2048, int32_t channels = 2)
        : VodrinFilter(2, 0) {
        setSampleRateBlockSize(rate, block);
        setChannelConfig(channels, channels);
    }

    using VodrinFilter::active;
    using VodrinFilter::broadcastTaps;
    using VodrinFilter::clipped;
    using VodrinFilter::coefficients;
    using VodrinFilter::dryDelay;
    using VodrinFilter::dryDelayPosition;
    using VodrinFilter::frequency;
    using VodrinFilter::gain;
    using VodrinFilter::gainTarget;
    using VodrinFilter::inputBufferLength;
    using VodrinFilter::inputBufferPosition;
    using VodrinFilter::inputBuffers;
    using VodrinFilter::kernelForm;
    using VodrinFilter::mix;
    using VodrinFilter::mixTarget;
    using VodrinFilter::oversampling;
    using VodrinFilter::polyphaseTaps;
    using VodrinFilter::preFilterCoefficient;
    using VodrinFilter::preFilterState;
    using VodrinFilter::sectionState;
    using VodrinFilter::settings;

    // Sets all four parameters as the host would.
    void setAll(float eqGain, float eqFreq, float x10, float activeValue) {
        setParameter(PARAMETER_EQ_GAIN, eqGain, false, true);
        setParameter(PARAMETER_EQ_FREQ, eqFreq, false, true);
        setParameter(PARAMETER_EQ_FREQ_X10, x10, false, true);
        setParameter(PARAMETER_ACTIVE, activeValue, false, true);
    }

    // The all-pass corner in Hz that the first-order coefficients stand for:
    // b0 = (t - 1) / (t + 1) with t = tan(pi * corner / (L * rate)).
    double allPassCorner() const {
        const double c = coefficients[0];
        const double t = (1.0 + c) / (1.0 - c);
        return std::atan(t) * (oversampling * static_cast<double>(sampleRate)) / TEST_PI;
    }
};

using Signal = std::vector<std::vector<double>>;  // [channel][sample]

// The wet path in plain scalar code, one sample at a time with a shifted
// history, using the filter's own taps and coefficients and the same order of
// every sum and product: the taps summed 1 to 32, then 0. Two taps given by
// swapFirst and swapSecond trade places in that order (the sum then differs
// only by rounding); the default swaps none.
inline Signal wetPathModel(const FilterProbe& f, const Signal& in, int32_t swapFirst = -1,
                           int32_t swapSecond = -1) {
    int32_t order[33];
    for (int32_t j = 0; j < 32; ++j) order[j] = j + 1;
    order[32] = 0;
    for (int32_t& tap : order) {
        if (tap == swapFirst) {
            tap = swapSecond;
        } else if (tap == swapSecond) {
            tap = swapFirst;
        }
    }
    Signal out(in.size(), std::vector<double>(in[0].size()));
    for (size_t c = 0; c < in.size(); ++c) {
        double history[33] = {};
        double dry[16] = {};
        double lowPassed = 0.0;
        double state = 0.0;
        for (size_t n = 0; n < in[c].size(); ++n) {
            const double x = in[c][n];
            lowPassed = (x - lowPassed) * f.preFilterCoefficient + lowPassed;
            for (int32_t j = 0; j < 32; ++j) history[j] = history[j + 1];
            history[32] = lowPassed;
            double wet = 0.0;
            for (int32_t phase = 0; phase < f.oversampling; ++phase) {
                const double* k = f.polyphaseTaps[phase];
                double y = k[order[0]] * history[order[0]];
                for (int32_t j = 1; j < 33; ++j) y = y + k[order[j]] * history[order[j]];
                const double allPass = y * f.coefficients[0] + state;
                state = y * f.coefficients[1] - allPass * f.coefficients[2];
                const double z = y - allPass * f.gain;
                if (phase == 0) wet = z;
            }
            const double delayed = dry[n % 16];
            out[c][n] = delayed + (wet - delayed) * f.mix;
            dry[n % 16] = x;
        }
    }
    return out;
}

// Runs a whole multichannel stream through the filter in blocks whose lengths
// cycle through cuts; T chooses float or double processing.
template <typename T>
Signal processStream(VodrinFilter& filter, const Signal& input, const std::vector<int32_t>& cuts) {
    const size_t channels = input.size();
    const size_t length = input.empty() ? 0 : input[0].size();
    std::vector<std::vector<T>> in(channels, std::vector<T>(length));
    std::vector<std::vector<T>> out(channels, std::vector<T>(length));
    for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < length; ++i) in[c][i] = static_cast<T>(input[c][i]);
    }
    std::vector<T*> inPointers(channels);
    std::vector<T*> outPointers(channels);
    size_t position = 0;
    size_t cut = 0;
    while (position < length) {
        const size_t size =
            std::min(static_cast<size_t>(cuts[cut % cuts.size()]), length - position);
        ++cut;
        for (size_t c = 0; c < channels; ++c) {
            inPointers[c] = in[c].data() + position;
            outPointers[c] = out[c].data() + position;
        }
        if constexpr (sizeof(T) == sizeof(float)) {
            filter.processFloat(inPointers.data(), outPointers.data(), static_cast<int32_t>(size));
        } else {
            filter.processDouble(inPointers.data(), outPointers.data(), static_cast<int32_t>(size));
        }
        position += size;
    }
    Signal result(channels, std::vector<double>(length));
    for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < length; ++i) result[c][i] = static_cast<double>(out[c][i]);
    }
    return result;
}

inline Signal sineSignal(size_t channels, size_t length, double frequency, double rate,
                         double amplitude) {
    Signal s(channels, std::vector<double>(length));
    for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < length; ++i) {
            s[c][i] =
                amplitude * std::sin(2.0 * TEST_PI * frequency * static_cast<double>(i) / rate);
        }
    }
    return s;
}

// Band-limited-ish test material: a sine plus white noise, different per channel.
inline Signal musicLikeSignal(size_t channels, size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    Signal s(channels, std::vector<double>(length));
    for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < length; ++i) {
            s[c][i] = 0.4 * std::sin(0.013 * static_cast<double>(i) * static_cast<double>(c + 1)) +
                      noise(random);
        }
    }
    return s;
}

// Amplitude of the component at frequency in samples [from, to), by a least-
// squares fit of a sine and a cosine (exact for a pure, settled sinusoid).
inline double sineAmplitude(const std::vector<double>& x, size_t from, size_t to, double frequency,
                            double rate) {
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (size_t i = from; i < to; ++i) {
        const double phase = 2.0 * TEST_PI * frequency * static_cast<double>(i) / rate;
        const double s = std::sin(phase);
        const double c = std::cos(phase);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::sqrt(a * a + b * b);
}

// Gain in dB of the filter, as now set, for a settled sine at frequency.
inline double sineGainDb(VodrinFilter& filter, double frequency, double rate) {
    filter.resetProcessing();
    const size_t length = static_cast<size_t>(rate / 2);
    const double amplitude = 0.25;
    const Signal in =
        sineSignal(static_cast<size_t>(filter.getInputCount()), length, frequency, rate, amplitude);
    const Signal out = processStream<double>(filter, in, {512});
    const double measured = sineAmplitude(out[0], length / 4, length, frequency, rate);
    return 20.0 * std::log10(measured / amplitude);
}

inline bool sameBits(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Index of the first sample where two signals differ in any bit, or -1.
inline long firstDifference(const Signal& a, const Signal& b) {
    if (a.size() != b.size()) return 0;
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) return 0;
        for (size_t i = 0; i < a[c].size(); ++i) {
            if (!sameBits(a[c][i], b[c][i])) return static_cast<long>(i);
        }
    }
    return -1;
}
