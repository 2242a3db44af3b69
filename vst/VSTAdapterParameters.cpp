// SPDX-License-Identifier: ISC
// Parameters, the single program and the state chunk, as the host sees them.
#include <cstring>

#include "QNUtilities.h"
#include "VSTAdapter.h"

namespace {

// Text limits of the host's buffers, terminator not counted.
constexpr int32_t PARAMETER_TEXT_LENGTH = kVstMaxParamStrLen;
constexpr int32_t PROGRAM_NAME_LENGTH = kVstMaxProgNameLen;
// The constant counts the whole field in VstParameterProperties, so one is taken off for the
// terminator.
constexpr int32_t PROPERTIES_LABEL_LENGTH = kVstMaxLabelLen - 1;
constexpr int32_t PROPERTIES_SHORT_LABEL_LENGTH = 6;
constexpr int32_t PROPERTIES_CATEGORY_LABEL_LENGTH = kVstMaxCategLabelLen - 1;

}  // namespace

void VSTAdapter::setParameter(VstInt32 index, float value) {
    plugin->setParameter(index, value);
}

float VSTAdapter::getParameter(VstInt32 index) {
    return plugin->getParameter(index);
}

void VSTAdapter::getParameterLabel(VstInt32 index, char* label) {
    plugin->getParameterUnit(index, label, PARAMETER_TEXT_LENGTH);
}

void VSTAdapter::getParameterDisplay(VstInt32 index, char* text) {
    plugin->getParameterDisplay(index, text, PARAMETER_TEXT_LENGTH);
}

void VSTAdapter::getParameterName(VstInt32 index, char* text) {
    plugin->getParameterName(index, text, PARAMETER_TEXT_LENGTH);
}

bool VSTAdapter::canParameterBeAutomated(VstInt32 index) {
    return plugin->isParameterAutomatable(index);
}

bool VSTAdapter::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    // Checked before anything is written: a refused index leaves the host's structure untouched.
    if (!plugin->isParameterIndex(index)) return false;
    // Fields the effect has nothing for are zero, the reserved ones included.
    std::memset(properties, 0, sizeof(*properties));
    plugin->getParameterName(index, properties->label, PROPERTIES_LABEL_LENGTH);
    // The memset left the flags at zero, so each bit is added with |= and a switch that has a
    // display index carries both.
    if (plugin->isParameterSwitch(index)) properties->flags |= kVstParameterIsSwitch;
    plugin->getParameterName(index, properties->shortLabel, PROPERTIES_SHORT_LABEL_LENGTH);
    int32_t displayIndex = plugin->getParameterDisplayIndex(index);
    // A negative index means the parameter has no display position. The flag then stays clear,
    // which lets the host tell the zero in displayIndex from a real position 0.
    if (displayIndex >= 0) {
        properties->flags |= kVstParameterSupportsDisplayIndex;
        properties->displayIndex = static_cast<VstInt16>(displayIndex);
    }
    qn_strncpy(properties->categoryLabel, "", PROPERTIES_CATEGORY_LABEL_LENGTH, 0);
    return true;
}

void VSTAdapter::setProgramName(char* name) {
    plugin->setProgramName(name);
}

void VSTAdapter::getProgramName(char* name) {
    // Goes through the indexed getter, so the buffer is written only while getProgram() answers 0.
    getProgramNameIndexed(0, getProgram(), name);
}

bool VSTAdapter::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    (void)category;
    // Index 0 is the single program; for any other index the text is left as it was.
    if (index != 0) return false;
    plugin->getProgramName(text, PROGRAM_NAME_LENGTH);
    return true;
}

// Hands the host the core's own pointer, with no copy made here, and returns the length that
// saveState wrote into size. With one program, a preset chunk and a bank chunk are the same, so
// isPreset has no effect.
VstInt32 VSTAdapter::getChunk(void** data, bool isPreset) {
    (void)isPreset;
    int32_t size = 0;
    *data = plugin->saveState(&size);
    return size;
}

// Takes back what getChunk gave out, again without regard to isPreset; 1 tells the host that the
// core accepted the bytes, 0 that it did not.
VstInt32 VSTAdapter::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    (void)isPreset;
    return plugin->restoreState(data, byteSize) ? 1 : 0;
}
