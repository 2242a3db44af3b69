// SPDX-License-Identifier: ISC
// The processing guard. It runs on the host's audio thread: it only asks the
// effect, allocates nothing and takes no lock.
#include <cstring>

#include "QNFlushDenormals.h"
#include "QNPlugin.h"

// The effect reads as many channel pointers as its configuration has; a block
// without them is skipped like any other refused block.
template <typename Sample>
bool QNPlugin::hasChannels(Sample** inputs, Sample** outputs) {
    if (inputs == nullptr || outputs == nullptr) return false;
    for (int32_t c = 0; c < effect->getInputCount(); ++c)
        if (inputs[c] == nullptr) return false;
    for (int32_t c = 0; c < effect->getOutputCount(); ++c)
        if (outputs[c] == nullptr) return false;
    return true;
}

namespace {

template <typename Sample>
void process(QNEffect& effect, Sample** inputs, Sample** outputs, int32_t frames);

template <>
void process(QNEffect& effect, float** inputs, float** outputs, int32_t frames) {
    effect.processFloat(inputs, outputs, frames);
}

template <>
void process(QNEffect& effect, double** inputs, double** outputs, int32_t frames) {
    effect.processDouble(inputs, outputs, frames);
}

// A refused block still owes the host its output: silence, not whatever the
// buffers held.
template <typename Sample>
void silence(Sample** outputs, int32_t outputCount, uint32_t frames) {
    if (outputs == nullptr || frames == 0) return;
    for (int32_t c = 0; c < outputCount; ++c)
        if (outputs[c] != nullptr)
            std::memset(outputs[c], 0, sizeof(Sample) * static_cast<size_t>(frames));
}

}  // namespace

template <typename Sample>
void QNPlugin::processGuarded(Sample** inputs, Sample** outputs, uint32_t frames) {
    const int32_t blockSize = effect->getBlockSize();
    const bool whole = blockSize <= 0 || frames <= static_cast<uint32_t>(blockSize);
    const int32_t first = whole ? static_cast<int32_t>(frames) : blockSize;
    if (!effect->checkProcessing(first) || !hasChannels(inputs, outputs)) {
        silence(outputs, effect->getOutputCount(), frames);
        return;
    }
    QNHelpers::ScopedFlushDenormals noSubnormals;
    if (whole) {
        process(*effect, inputs, outputs, first);
        return;
    }
    // A block longer than announced goes through in pieces of the block size,
    // so that every output sample is written; the effect is exact for any
    // partition of its input.
    const int32_t inputCount = effect->getInputCount();
    const int32_t outputCount = effect->getOutputCount();
    // checkProcessing admits 1 to MAX_CHANNELS channels each way.
    Sample* pieceInputs[QNEffect::MAX_CHANNELS];
    Sample* pieceOutputs[QNEffect::MAX_CHANNELS];
    const uint32_t most = static_cast<uint32_t>(blockSize);
    for (uint32_t done = 0; done < frames;) {
        const uint32_t piece = frames - done < most ? frames - done : most;
        for (int32_t c = 0; c < inputCount; ++c) pieceInputs[c] = inputs[c] + done;
        for (int32_t c = 0; c < outputCount; ++c) pieceOutputs[c] = outputs[c] + done;
        process(*effect, pieceInputs, pieceOutputs, static_cast<int32_t>(piece));
        done += piece;
    }
}

// A length no block size could announce is no length a host's buffers have:
// nothing is written, as for a negative one.
void QNPlugin::processFloat(float** inputs, float** outputs, int32_t frames) {
    if (frames >= 0 && frames <= MAX_BLOCK_SIZE)
        processGuarded(inputs, outputs, static_cast<uint32_t>(frames));
}

void QNPlugin::processDouble(double** inputs, double** outputs, int32_t frames) {
    if (frames >= 0 && frames <= MAX_BLOCK_SIZE)
        processGuarded(inputs, outputs, static_cast<uint32_t>(frames));
}

void QNPlugin::processFloatRun(float** inputs, float** outputs, uint32_t frames) {
    processGuarded(inputs, outputs, frames);
}
