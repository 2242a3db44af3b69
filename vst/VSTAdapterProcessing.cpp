// Audio set-up and processing. The process entries run on the host's audio
// thread: they only ask the effect, allocate nothing and take no lock.
#include <cmath>

#include "QNFlushDenormals.h"
#include "VSTAdapter.h"

void VSTAdapter::setSampleRate(float rate) {
    // A rate that is no finite number is refused like a non-positive one:
    // the effect keeps its rate.
    float accepted = std::isfinite(rate) ? rate : 0.0f;
    effect->setSampleRateBlockSize(accepted, effect->getBlockSize());
}

void VSTAdapter::setBlockSize(VstInt32 size) {
    VstInt32 accepted = size > MAX_BLOCK_SIZE ? MAX_BLOCK_SIZE : size;
    effect->setSampleRateBlockSize(effect->getSampleRate(), accepted);
}

float VSTAdapter::getSampleRate() { return effect->getSampleRate(); }

VstInt32 VSTAdapter::getBlockSize() { return effect->getBlockSize(); }

void VSTAdapter::suspend() { effect->resetProcessing(); }

void VSTAdapter::resume() {
    effect->resetProcessing();
    AudioEffectX::resume();
}

// The effect reads as many channel pointers as its configuration has; a block
// without them is skipped like any other refused block.
template <typename Sample>
bool VSTAdapter::hasChannels(Sample** inputs, Sample** outputs) {
    if (inputs == nullptr || outputs == nullptr) return false;
    for (int32_t c = 0; c < effect->getInputCount(); ++c)
        if (inputs[c] == nullptr) return false;
    for (int32_t c = 0; c < effect->getOutputCount(); ++c)
        if (outputs[c] == nullptr) return false;
    return true;
}

void VSTAdapter::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (!effect->checkProcessing(sampleFrames) || !hasChannels(inputs, outputs)) return;
    QNHelpers::ScopedFlushDenormals noSubnormals;
    effect->processFloat(inputs, outputs, sampleFrames);
}

void VSTAdapter::processDoubleReplacing(double** inputs, double** outputs,
                                        VstInt32 sampleFrames) {
    if (!effect->checkProcessing(sampleFrames) || !hasChannels(inputs, outputs)) return;
    QNHelpers::ScopedFlushDenormals noSubnormals;
    effect->processDouble(inputs, outputs, sampleFrames);
}

bool VSTAdapter::setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                       VstSpeakerArrangement* pluginOutput) {
    // Only the channel counts matter; speaker types are ignored.
    int32_t inputs = pluginInput->numChannels;
    int32_t outputs = pluginOutput->numChannels;
    if (doubledInputs && inputs > maxInputs) {
        if (inputs % 2 != 0) return false;
        inputs /= 2;
    }
    if (inputs > maxInputs || outputs > maxOutputs) return false;
    return effect->setChannelConfig(inputs, outputs);
}

bool VSTAdapter::setBypass(bool onOff) {
    if ((effect->getFlags() & EFFECT_NO_BYPASS) != 0) return false;
    effect->setBypass(onOff);
    return true;
}
