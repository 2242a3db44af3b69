// SPDX-License-Identifier: ISC
#include "FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "ChannelBuffers.h"
#include "Fft.h"
#include "HostError.h"
#include "ParameterText.h"
#include "PluginSetup.h"

namespace vodrin::render {

using vodrin::host::ChannelBuffers;
using vodrin::host::HostedPlugin;
using vodrin::host::HostError;

namespace {

// Measures a plug-in by feeding it an impulse and transforming what comes out. measurePlugin opens
// a configured instance, has recordImpulseResponse collect the first output through runImpulse,
// and passes the samples to spectrumOf for level and phase per bin. The instance is prepared
// before the recording, and its latency is read after it, since spectrumOf needs that number to
// correct the phase.
constexpr int kBlockSize = 512;

// The last block may be shorter: a length of 256 with blocks of 512 runs a single pass of 256
// frames.
template <typename Sample>
std::vector<double> runImpulse(HostedPlugin& plugin, int length, int blockSize) {
    ChannelBuffers<Sample> in(plugin.inputCount(), blockSize);
    ChannelBuffers<Sample> out(plugin.outputCount(), blockSize);
    std::vector<double> response;
    response.reserve(static_cast<size_t>(length));
    for (int done = 0; done < length; done += blockSize) {
        const int frames = std::min(blockSize, length - done);
        // Clearing on each pass removes the impulse again, so it is heard once, at frame 0.
        in.clear();
        out.clear();
        if (done == 0)
            for (int c = 0; c < in.channels(); ++c) in.channel(c)[0] = Sample(1);
        // Resolved at compile time, so each instantiation holds only the call that takes its
        // buffer type.
        if constexpr (sizeof(Sample) == sizeof(double))
            plugin.processDouble(in, out, frames);
        else
            plugin.process(in, out, frames);
        for (int i = 0; i < frames; ++i) response.push_back(static_cast<double>(out.channel(0)[i]));
    }
    return response;
}

// The remainder lies between -pi and pi, so 3.5 pi becomes -0.5 pi, or -90 degrees. Exactly -180
// is moved to 180 so that the angle has one spelling.
double wrappedDegrees(double radians) {
    const double pi = std::acos(-1.0);
    double degrees = std::remainder(radians, 2.0 * pi) * (180.0 / pi);
    if (degrees <= -180.0) degrees += 360.0;
    return degrees;
}

}  // namespace

std::vector<double> recordImpulseResponse(HostedPlugin& plugin, int length, int blockSize,
                                          bool doublePrecision) {
    if (plugin.inputCount() < 1)
        throw HostError("the plug-in has no audio input to send an impulse into");
    if (plugin.outputCount() < 1) throw HostError("the plug-in has no audio output to measure");
    if (doublePrecision) return runImpulse<double>(plugin, length, blockSize);
    return runImpulse<float>(plugin, length, blockSize);
}

// An empty impulse, or one whose length is not a power of two, makes fft throw.
MeasuredResponse spectrumOf(const std::vector<double>& impulse, int latency) {
    std::vector<std::complex<double>> bins(impulse.begin(), impulse.end());
    fft(bins);
    const size_t n = bins.size();
    const double pi = std::acos(-1.0);
    MeasuredResponse response;
    response.latency = latency;
    // The input is real, so the upper bins mirror the lower ones. Bin n / 2 is included: 16384
    // samples give 8193 bins.
    for (size_t k = 0; k <= n / 2; ++k) {
        const double magnitude = std::abs(bins[k]);
        response.magnitudeDb.push_back(magnitude > 0.0 ? 20.0 * std::log10(magnitude) : kSilenceDb);
        // A delay of d samples turns bin k by -2 pi k d / N; turning it back
        // leaves the filter's own phase.
        const double delayTurn = 2.0 * pi * static_cast<double>(k) * static_cast<double>(latency) /
                                 static_cast<double>(n);
        // With 16 samples and a latency of 4, a pure delay leaves bin 1 at -90 degrees and the
        // turn adds 90, giving 0.
        response.phaseDegrees.push_back(wrappedDegrees(std::arg(bins[k]) + delayTurn));
    }
    return response;
}

MeasuredResponse measurePlugin(const vodrin::host::PluginLocation& location,
                               const PluginOptions& base,
                               const std::vector<ParameterSetting>& curve, double sampleRate,
                               int length) {
    // A negative length becomes 0, which is not a power of two, so it is refused as well.
    if (!isPowerOfTwo(static_cast<size_t>(std::max(length, 0))))
        throw HostError("the impulse length must be a power of two");
    PluginOptions options = base;
    // The curve's settings go after the base ones so that they have the last word on a shared
    // parameter.
    options.parameters.insert(options.parameters.end(), curve.begin(), curve.end());
    auto plugin = openConfiguredPlugin(location, options);
    // Read before processing, as the user set them.
    std::string label;
    for (const ParameterSetting& setting : curve) {
        const int index = parameterIndexFor(*plugin, setting.name);
        const std::string shown = shownValue(*plugin, index);
        if (!label.empty()) label += ", ";
        label += plugin->parameterInfo(index).name + " " +
                 (shown.empty() ? settingText(setting) : shown);
    }
    // A refusal falls back to single precision. The choice has to be made before prepare, and the
    // recording must use the same one.
    const bool doublePrecision = plugin->setDoublePrecision(true);
    if (!doublePrecision) plugin->setDoublePrecision(false);
    if (!plugin->prepare(sampleRate, kBlockSize))
        throw HostError("the plug-in refused to process at the given rate");
    const std::vector<double> impulse =
        recordImpulseResponse(*plugin, length, kBlockSize, doublePrecision);
    // Read after processing: some plug-ins settle their latency only then.
    const int latency = plugin->latencySamples();
    plugin->release();
    plugin.reset();
    // At or beyond the recorded length, the delayed impulse would fall outside the measurement.
    if (latency < 0 || latency >= length)
        throw HostError("the plug-in reports a latency of " + std::to_string(latency) +
                        " samples, outside the " + std::to_string(length) + "-sample measurement");
    // One such sample would spread through the transform into the whole spectrum.
    for (double sample : impulse)
        if (!std::isfinite(sample))
            throw HostError("the plug-in's impulse response holds a NaN or infinity");
    MeasuredResponse response = spectrumOf(impulse, latency);
    response.doublePrecision = doublePrecision;
    // Only the legend is set here; response.label stays empty for the caller to fill.
    response.legend = curve.empty() ? "defaults" : label;
    return response;
}

}  // namespace vodrin::render
