// SPDX-License-Identifier: ISC
// VodrinFilter::updateEffect: turns the framework's notifications into the
// values the kernel reads: oversampling, buffers and the interpolation
// filter on (re)initialisation; gain, all-pass coefficients and wet share on
// parameter and bypass changes; cleared memories on a reset.
#include <cstring>
#include <limits>
#include <new>

#include "FilterDesign.h"
#include "QNHelpersDSP.h"
#include "VodrinFilter.h"

namespace {

constexpr double PI = 3.141592653589793;
// Kaiser shape of the interpolation filter.
constexpr double KAISER_BETA = 5.6;
// The audio band the interpolation filter keeps, Hz.
constexpr double AUDIO_BAND = 20000.0;

}  // namespace

void VodrinFilter::updateEffect(int32_t code, int32_t index) {
    const double rate = static_cast<double>(getSampleRate());
    switch (code) {
    case UPDATE_INIT:
        setUpSampleRate(rate);
        break;
    case UPDATE_DEINIT:
        releaseInputBuffers();
        break;
    case UPDATE_PARAMETER:
        if (index >= 0 && index < PARAMETER_COUNT) requestSettings();
        break;
    case UPDATE_BYPASS:
        requestSettings();
        break;
    case UPDATE_RESET_CLIPS:
        clipped.store(0, std::memory_order_relaxed);
        break;
    case UPDATE_RESET_PROCESSING:
        clearMemories();
        break;
    default:
        break;
    }
}

void VodrinFilter::setUpSampleRate(double rate) {
    oversampling = FilterDesign::chooseOversampling(rate);
    // An instance that never processes (a controller) keeps no buffers.
    if (isControlsOnly())
        releaseInputBuffers();
    else
        allocateInputBuffers();
    designInterpolator(rate);
    preFilterCoefficient = QNHelpers::onePoleLP(rate, FilterDesign::PRE_FILTER_CORNER);
}

// One buffer per channel for all 8 channels, of the block size (at least
// 2048) plus the 32 samples of history. The contents are left for the reset
// that follows. A failed allocation leaves no buffers and a length of 0, so
// nothing can later read or clear a buffer that is not there.
void VodrinFilter::allocateInputBuffers() {
    releaseInputBuffers();
    int32_t block = getBlockSize();
    if (block <= MIN_BUFFER_BLOCK) block = MIN_BUFFER_BLOCK;
    const int32_t history = WINDOW_TAPS - 1;
    if (block > std::numeric_limits<int32_t>::max() - history) throw std::bad_alloc();
    const int32_t length = block + history;
    try {
        for (auto& buffer : inputBuffers) buffer.reset(new double[static_cast<size_t>(length)]);
    } catch (...) {
        releaseInputBuffers();
        throw;
    }
    inputBufferLength = length;
}

void VodrinFilter::releaseInputBuffers() {
    for (auto& buffer : inputBuffers) buffer.reset();
    inputBufferLength = 0;
}

// The windowed-sinc low-pass of 32 * L + 1 taps at L times the rate, split
// into L polyphase rows of 33 taps. Its cut-off keeps the band up to
// 20 kHz where the rate allows, pushes the first image of 20 kHz into the
// stop band, and never lets the transition end above half the host rate.
void VodrinFilter::designInterpolator(double rate) {
    const int32_t factor = oversampling;
    const int32_t taps = 32 * factor + 1;
    const double transition = QNHelpers::kaiserDelta(static_cast<double>(taps), KAISER_BETA);
    const double factorValue = static_cast<double>(factor);
    const double nyquistCutoff = PI / factorValue + transition * (-0.5);
    const double oversampledRate = rate * factorValue;
    const double bandCutoff =
        (AUDIO_BAND / oversampledRate + AUDIO_BAND / oversampledRate) * PI + transition * 0.5;
    const double imageCutoff =
        transition * (-0.5) +
        ((rate - AUDIO_BAND) / oversampledRate + (rate - AUDIO_BAND) / oversampledRate) * PI;
    const double limited = imageCutoff < bandCutoff ? imageCutoff : bandCutoff;
    const double cutoff = nyquistCutoff > limited ? nyquistCutoff : limited;
    const double centre = (-0.5) * static_cast<double>(32 * factor);
    const double scale = (factorValue * cutoff) / PI;
    for (int32_t phase = 0; phase < factor; ++phase) {
        for (int32_t tap = 0; tap < WINDOW_TAPS; ++tap) {
            const double m = static_cast<double>(tap * factor - phase);
            const double sinc = QNHelpers::sinc((centre + m) * cutoff);
            const double window = QNHelpers::kaiser(m, static_cast<double>(taps), KAISER_BETA);
            polyphaseTaps[phase][tap] = (scale * sinc) * window;
            for (double& copy : broadcastTaps[phase][tap]) copy = polyphaseTaps[phase][tap];
        }
    }
}

// The build's steps each take the values of one snapshot of the parameters,
// never the table again: a value that changes and changes back while a build
// runs would otherwise be built in and yet match the snapshot.
void VodrinFilter::updateGain(float eqGain) {
    const double value = FilterDesign::tiltGain(eqGain);
    gainTarget.store(value, std::memory_order_relaxed);
    gain = value;
}

// A first-order all-pass at the oversampled rate; only b0, b1 and a1 are
// used by the kernel.
void VodrinFilter::updateFrequency(double rate, float eqFreq, bool times10) {
    const double tableFrequency = FilterDesign::eqFrequency(eqFreq);
    frequency.store(tableFrequency, std::memory_order_relaxed);
    const double corner = FilterDesign::allPassCorner(tableFrequency, times10);
    const double oversampledRate = static_cast<double>(oversampling) * rate;
    QNHelpers::preset2biquad(newCoefficients, oversampledRate, QNHelpers::PRESET_ALLPASS1, corner,
                             1.0, 1.0);
    coefficients[0] = newCoefficients[0];
    coefficients[1] = newCoefficients[1];
    coefficients[2] = newCoefficients[2];
}

// No fade: the kernel picks the wet or the dry path afresh every block.
void VodrinFilter::updateMix(bool activeOn, bool bypass) {
    active = activeOn;
    const double wet = (active && !bypass) ? 1.0 : 0.0;
    mixTarget = wet;
    mix = wet;
}

// The framework tells the effect of a change only when the value differs
// from its last-applied row, and with two writers that row can claim a value
// that the last build never read. So every change asks for a build; the
// build itself skips the work when nothing it reads has changed.
void VodrinFilter::updateParameter(int32_t index) {
    QNEffect::updateParameter(index);
    if (index >= 0 && index < PARAMETER_COUNT) requestSettings();
}

void VodrinFilter::requestSettings() {
    settings.update([this](FilterSettings& next) { return buildSettings(next); });
}

bool VodrinFilter::buildSettings(FilterSettings& next) {
    SettingsInputs now;
    now.eqGain = getParameter(PARAMETER_EQ_GAIN);
    now.eqFreq = getParameter(PARAMETER_EQ_FREQ);
    now.times10 = getParameterStep(PARAMETER_EQ_FREQ_X10);
    now.activeStep = getParameterStep(PARAMETER_ACTIVE);
    now.bypass = getBypass();
    now.rate = getSampleRate();
    now.oversampling = oversampling;
    if (now == builtFrom) return false;
    builtFrom = now;
    updateGain(now.eqGain);
    updateFrequency(static_cast<double>(now.rate), now.eqFreq, now.times10 != 0);
    updateMix(now.activeStep != 0, now.bypass);
    next.active = active;
    next.mix = mix;
    next.mixTarget = mixTarget;
    next.gain = gain;
    next.frequency = frequency.load(std::memory_order_relaxed);
    next.b0 = coefficients[0];
    next.b1 = coefficients[1];
    next.a1 = coefficients[2];
    return true;
}

void VodrinFilter::clearMemories() {
    for (int32_t channel = 0; channel < MAX_CHANNELS; ++channel) clearChannel(channel);
    inputBufferPosition = 0;
    dryDelayPosition = 0;
}

void VodrinFilter::clearChannel(int32_t channel) {
    sectionState[channel][0] = 0.0;
    sectionState[channel][1] = 0.0;
    if (inputBuffers[channel]) {
        std::memset(inputBuffers[channel].get(), 0,
                    sizeof(double) * static_cast<size_t>(inputBufferLength));
    }
    std::memset(dryDelay[channel], 0, sizeof(dryDelay[channel]));
    preFilterState[channel] = 0.0;
}
