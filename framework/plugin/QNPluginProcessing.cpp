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
void silence(Sample** outputs, int32_t outputCount, int32_t frames) {
    if (outputs == nullptr || frames <= 0) return;
    for (int32_t c = 0; c < outputCount; ++c)
        if (outputs[c] != nullptr)
            std::memset(outputs[c], 0, sizeof(Sample) * static_cast<size_t>(frames));
}

}  // namespace

template <typename Sample>
void QNPlugin::processGuarded(Sample** inputs, Sample** outputs, int32_t frames) {
    // A length no block size could announce is no length a host's buffers
    // have: nothing is written, as for a negative one.
    if (frames < 0 || frames > MAX_BLOCK_SIZE) return;
    const int32_t blockSize = effect->getBlockSize();
    const bool whole = frames <= blockSize || blockSize <= 0;
    if (!effect->checkProcessing(whole ? frames : blockSize) || !hasChannels(inputs, outputs)) {
        silence(outputs, effect->getOutputCount(), frames);
        return;
    }
    QNHelpers::ScopedFlushDenormals noSubnormals;
    if (whole) {
        process(*effect, inputs, outputs, frames);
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
    for (int32_t done = 0; done < frames;) {
        const int32_t piece = frames - done < blockSize ? frames - done : blockSize;
        for (int32_t c = 0; c < inputCount; ++c) pieceInputs[c] = inputs[c] + done;
        for (int32_t c = 0; c < outputCount; ++c) pieceOutputs[c] = outputs[c] + done;
        process(*effect, pieceInputs, pieceOutputs, piece);
        done += piece;
    }
}

void QNPlugin::processFloat(float** inputs, float** outputs, int32_t frames) {
    processGuarded(inputs, outputs, frames);
}

void QNPlugin::processDouble(double** inputs, double** outputs, int32_t frames) {
    processGuarded(inputs, outputs, frames);
}
