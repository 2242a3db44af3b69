// SPDX-License-Identifier: ISC
// The processing frame: self-description, sample rate and block size,
// bypass, channel configuration, meters, clips and block admission.
#include "QNEffect.h"

// Gives the base answers for an effect's description, meters and clips, and decides when blocks
// may run. A new rate or block size takes the effect through deinit and init, and init ends in
// resetProcessing, which opens checkProcessing. A controls-only instance goes through the same
// cycle but stays closed. The concrete effect learns of each step through updateEffect.
int32_t QNEffect::getPluginType() {
    return pluginType;
}
int32_t QNEffect::getChannelMode() {
    return channelMode;
}
int32_t QNEffect::getFlags() {
    return 0;
}
int32_t QNEffect::getCategories() {
    return 0;
}
int32_t QNEffect::getLatency() {
    return 0;
}
int32_t QNEffect::getMeterCount() {
    return meterCount;
}
int32_t QNEffect::getClipCount() {
    return clipCount;
}
int32_t QNEffect::transferCustomData(int32_t, int32_t, void*, int32_t) {
    return 0;
}

float QNEffect::getSampleRate() {
    return sampleRate;
}
int32_t QNEffect::getBlockSize() {
    return blockSize;
}

// Always a full rebuild, even when nothing changes or both values are refused.
void QNEffect::setSampleRateBlockSize(float newSampleRate, int32_t newBlockSize) {
    deinit();
    // Changed between deinit and init, so the effect is told to shut down under the old values and
    // set up under the new. A NaN rate fails the comparison and leaves the old one.
    if (newSampleRate > 0.0f) sampleRate = newSampleRate;
    if (newBlockSize > 0) blockSize = newBlockSize;
    init();
}

bool QNEffect::getBypass() {
    return bypassed.load(std::memory_order_relaxed);
}

void QNEffect::setBypass(bool bypass) {
    bypassed.store(bypass, std::memory_order_relaxed);
    updateEffect(UPDATE_BYPASS, 0);
}

bool QNEffect::checkChannelConfig(int32_t inputs, int32_t outputs) {
    return inputs >= 1 && inputs <= MAX_CHANNELS && outputs >= 1 && outputs <= MAX_CHANNELS &&
           inputs == outputs;
}

bool QNEffect::setChannelConfig(int32_t inputs, int32_t outputs) {
    if (!checkChannelConfig(inputs, outputs)) return false;
    // Stored before the notification, so that the effect reads the new counts while handling it.
    inputCount = inputs;
    outputCount = outputs;
    updateEffect(UPDATE_CHANNELS, 0);
    return true;
}

int32_t QNEffect::getInputCount() {
    return inputCount;
}
int32_t QNEffect::getOutputCount() {
    return outputCount;
}

float QNEffect::getMeter(int32_t index) {
    return getMeterLinear(index);
}
float QNEffect::getMeterLinear(int32_t) {
    return 0.0f;
}
int32_t QNEffect::getMeterType(int32_t) {
    return 0;
}
void QNEffect::resetMeters() {
    updateEffect(UPDATE_RESET_METERS, 0);
}

int32_t QNEffect::getClip(int32_t) {
    return 0;
}
void QNEffect::resetClips() {
    updateEffect(UPDATE_RESET_CLIPS, 0);
}

void QNEffect::resetProcessing() {
    updateEffect(UPDATE_RESET_PROCESSING, 0);
    resetMeters();
    resetClips();
    // Raised last, after the effect has been told to clear its processing, meters and clips.
    processingReady = !controlsOnly;
}

void QNEffect::setControlsOnly() {
    if (controlsOnly) return;
    // Has to precede the cycle: the effect reads it during init, and resetProcessing uses it to
    // keep blocks refused.
    controlsOnly = true;
    processingReady = false;
    deinit();
    init();
}

bool QNEffect::checkProcessing(int32_t sampleFrames) {
    const int32_t inputs = getInputCount();
    const int32_t outputs = getOutputCount();
    // An empty block passes. With a blockSize of 2048, 2048 frames pass and 2049 do not.
    return sampleFrames >= 0 && sampleFrames <= blockSize && inputs >= 1 &&
           inputs <= MAX_CHANNELS && outputs >= 1 && outputs <= MAX_CHANNELS && processingReady;
}

void QNEffect::processFloat(float**, float**, int32_t) {}
void QNEffect::processDouble(double**, double**, int32_t) {}
