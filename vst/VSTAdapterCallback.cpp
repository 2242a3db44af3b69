// The way back from the effect and its editor to the host.
#include "VSTAdapter.h"

bool VSTAdapterCallback(void* userData, int32_t code, int32_t index, float value, void* data,
                        int32_t dataSize) {
    if (userData == nullptr) return false;
    return static_cast<VSTAdapter*>(userData)->handleCallback(code, index, value, data, dataSize);
}

bool VSTAdapter::handleCallback(int32_t code, int32_t index, float value, void* data,
                                int32_t dataSize) {
    bool validIndex = index >= 0 && index < parameterCount;
    switch (code) {
        case CALLBACK_AUTOMATE:
            if (validIndex) setParameterAutomated(index, value);
            return true;
        case CALLBACK_BEGIN_EDIT:
            if (validIndex) beginEdit(index);
            return true;
        case CALLBACK_END_EDIT:
            if (validIndex) endEdit(index);
            return true;
        case CALLBACK_IDLE:
            // Answered no, so that the editor also runs the kit's own idle work.
            masterIdle();
            return false;
        default:
            return effect->handleCallback(code, index, value, data, dataSize);
    }
}

bool VSTAdapter::beginEdit(VstInt32 index) {
    effect->beginEdit(index);
    return AudioEffectX::beginEdit(index);
}

bool VSTAdapter::endEdit(VstInt32 index) {
    bool answer = AudioEffectX::endEdit(index);
    effect->endEdit(index);
    return answer;
}
