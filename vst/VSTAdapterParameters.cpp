// Parameters, the single program and the state chunk, as the host sees them.
#include <cstring>

#include "QNUtilities.h"
#include "VSTAdapter.h"

namespace {

// Text limits of the host's buffers, terminator not counted.
constexpr int32_t PARAMETER_TEXT_LENGTH = kVstMaxParamStrLen;
constexpr int32_t PROGRAM_NAME_LENGTH = kVstMaxProgNameLen;
constexpr int32_t PROPERTIES_LABEL_LENGTH = kVstMaxLabelLen - 1;
constexpr int32_t PROPERTIES_SHORT_LABEL_LENGTH = 6;
constexpr int32_t PROPERTIES_CATEGORY_LABEL_LENGTH = kVstMaxCategLabelLen - 1;

}  // namespace

void VSTAdapter::setParameter(VstInt32 index, float value) {
    effect->setParameter(index, value, false, true);
}

float VSTAdapter::getParameter(VstInt32 index) { return effect->getParameter(index); }

void VSTAdapter::getParameterLabel(VstInt32 index, char* label) {
    effect->getParameterUnitString(index, label, PARAMETER_TEXT_LENGTH);
}

void VSTAdapter::getParameterDisplay(VstInt32 index, char* text) {
    effect->getParameterValueString(index, text, PARAMETER_TEXT_LENGTH);
}

void VSTAdapter::getParameterName(VstInt32 index, char* text) {
    effect->getParameterNameString(index, text, PARAMETER_TEXT_LENGTH);
}

bool VSTAdapter::canParameterBeAutomated(VstInt32 index) {
    return (effect->getParameterFlags(index) & PARAMETER_NOT_AUTOMATABLE) == 0;
}

bool VSTAdapter::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    if (index < 0 || index >= parameterCount) return false;
    // Fields the effect has nothing for are zero, the reserved ones included.
    std::memset(properties, 0, sizeof(*properties));
    effect->getParameterNameString(index, properties->label, PROPERTIES_LABEL_LENGTH);
    if (effect->getParameterStepCount(index) == 2 &&
        (effect->getParameterFlags(index) & PARAMETER_NOT_SWITCH) == 0)
        properties->flags |= kVstParameterIsSwitch;
    effect->getParameterNameString(index, properties->shortLabel, PROPERTIES_SHORT_LABEL_LENGTH);

    // A parameter's place in the generic layout is its display index. The
    // layout is read once and only when it fits in parameterCount entries.
    int32_t count = effect->getParameterLayout(0, 1, nullptr);
    if (layoutBuffer == nullptr && count > 0 && count <= parameterCount) {
        layoutBuffer.reset(new int32_t[static_cast<size_t>(parameterCount)]());
        effect->getParameterLayout(0, 1, layoutBuffer.get());
    }
    if (layoutBuffer != nullptr) {
        // The cached list never holds more than parameterCount entries.
        int32_t searched = count < parameterCount ? count : parameterCount;
        for (int32_t i = 0; i < searched; ++i) {
            if (layoutBuffer[i] == index) {
                properties->flags |= kVstParameterSupportsDisplayIndex;
                properties->displayIndex = static_cast<VstInt16>(i);
                break;
            }
        }
    }
    qn_strncpy(properties->categoryLabel, "", PROPERTIES_CATEGORY_LABEL_LENGTH, 0);
    return true;
}

void VSTAdapter::setProgramName(char* name) {
    qn_strncpy(programName, name, PROGRAM_NAME_LENGTH, 0);
}

void VSTAdapter::getProgramName(char* name) { getProgramNameIndexed(0, getProgram(), name); }

bool VSTAdapter::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    (void)category;
    if (index != 0) return false;
    qn_strncpy(text, programName, PROGRAM_NAME_LENGTH, 0);
    return true;
}

VstInt32 VSTAdapter::getChunk(void** data, bool isPreset) {
    (void)isPreset;
    int32_t size = effect->getStateSize();
    if (size <= 0) {
        *data = nullptr;
        return 0;
    }
    // The size is fixed for the effect's lifetime, so the first buffer is
    // reused by every later request and stays valid until the next one.
    if (chunkBuffer == nullptr || chunkBufferSize != size) {
        chunkBuffer.reset(new uint8_t[static_cast<size_t>(size)]());
        chunkBufferSize = size;
    }
    effect->saveState(chunkBuffer.get());
    *data = chunkBuffer.get();
    return size;
}

VstInt32 VSTAdapter::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    (void)isPreset;
    return effect->restoreState(data, byteSize, false) ? 1 : 0;
}
