// SPDX-License-Identifier: ISC
// The way back from the effect and its editor to the host: the core handles
// the codes and calls these for the host's part.
#include "VSTAdapter.h"

bool VSTAdapterCallback(void* userData, int32_t code, int32_t index, float value, void* data,
                        int32_t dataSize) {
    if (userData == nullptr) return false;
    return static_cast<VSTAdapter*>(userData)->handleCallback(code, index, value, data, dataSize);
}

bool VSTAdapter::handleCallback(int32_t code, int32_t index, float value, void* data,
                                int32_t dataSize) {
    return plugin->handleCallback(code, index, value, data, dataSize);
}

bool VSTAdapter::beginEdit(VstInt32 index) {
    return plugin->beginEdit(index);
}

bool VSTAdapter::endEdit(VstInt32 index) {
    return plugin->endEdit(index);
}

void VSTAdapter::parameterAutomated(int32_t index, float value) {
    callMaster(audioMasterAutomate, index, 0, nullptr, value);
}

bool VSTAdapter::beginParameterEdit(int32_t index) {
    return AudioEffectX::beginEdit(index);
}

bool VSTAdapter::endParameterEdit(int32_t index) {
    return AudioEffectX::endEdit(index);
}

void VSTAdapter::requestIdle() {
    masterIdle();
}
