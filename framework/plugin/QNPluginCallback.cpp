// SPDX-License-Identifier: ISC
// The way back from the effect and its editor to the host, and the edit
// brackets around it.
#include "QNPlugin.h"

bool QNPluginCallback(void* userData, int32_t code, int32_t index, float value, void* data,
                      int32_t dataSize) {
    if (userData == nullptr) return false;
    return static_cast<QNPlugin*>(userData)->handleCallback(code, index, value, data, dataSize);
}

bool QNPlugin::handleCallback(int32_t code, int32_t index, float value, void* data,
                              int32_t dataSize) {
    bool validIndex = isParameterIndex(index);
    switch (code) {
    case CALLBACK_AUTOMATE:
        if (validIndex) {
            setParameter(index, value);
            if (host != nullptr) host->parameterAutomated(index, value);
        }
        return true;
    case CALLBACK_BEGIN_EDIT:
        if (validIndex) beginEdit(index);
        return true;
    case CALLBACK_END_EDIT:
        if (validIndex) endEdit(index);
        return true;
    case CALLBACK_IDLE:
        // Answered no, so that the editor also runs the kit's own idle work.
        if (host != nullptr) host->requestIdle();
        return false;
    default:
        return effect->handleCallback(code, index, value, data, dataSize);
    }
}

bool QNPlugin::beginEdit(int32_t index) {
    effect->beginEdit(index);
    return host != nullptr && host->beginParameterEdit(index);
}

bool QNPlugin::endEdit(int32_t index) {
    bool answer = host != nullptr && host->endParameterEdit(index);
    effect->endEdit(index);
    return answer;
}
