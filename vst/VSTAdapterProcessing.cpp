// SPDX-License-Identifier: ISC
// Audio set-up and processing, through the core's guards. The process entries
// run on the host's audio thread: they allocate nothing and take no lock.
#include "VSTAdapter.h"

void VSTAdapter::setSampleRate(float rate) {
    plugin->setSampleRate(rate);
}

void VSTAdapter::setBlockSize(VstInt32 size) {
    plugin->setBlockSize(size);
}

float VSTAdapter::getSampleRate() {
    return plugin->getSampleRate();
}

VstInt32 VSTAdapter::getBlockSize() {
    return plugin->getBlockSize();
}

void VSTAdapter::suspend() {
    plugin->resetProcessing();
}

void VSTAdapter::resume() {
    plugin->resetProcessing();
    AudioEffectX::resume();
}

void VSTAdapter::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    plugin->processFloat(inputs, outputs, sampleFrames);
}

void VSTAdapter::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
    plugin->processDouble(inputs, outputs, sampleFrames);
}

bool VSTAdapter::setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                       VstSpeakerArrangement* pluginOutput) {
    // Only the channel counts matter; speaker types are ignored.
    return plugin->setChannels(pluginInput->numChannels, pluginOutput->numChannels);
}

bool VSTAdapter::setBypass(bool onOff) {
    return plugin->setBypass(onOff);
}
