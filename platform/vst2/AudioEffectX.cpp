// SPDX-License-Identifier: ISC
#include "AudioEffectX.h"

#include "AEffEditor.h"

// Connects the host's version 2 requests to the plug-in's virtual operations and supplies default
// answers for some of them. The dispatcher tests the pointers and ranges a request depends on,
// converts the raw arguments, calls the virtual and turns a bool into 1 or 0. A plug-in therefore
// changes an answer by overriding the virtual, not the switch. The edit gestures run the other
// way, through callMaster to the host. The editor and the cEffect record are state shared with the
// base class.
bool AudioEffectX::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    (void)category, (void)index, (void)text;
    return false;
}

bool AudioEffectX::getInputProperties(VstInt32 index, VstPinProperties* properties) {
    (void)index, (void)properties;
    return false;
}

bool AudioEffectX::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    (void)index, (void)properties;
    return false;
}

// The answer follows the flag that isSynth sets: with the bit on it is kPlugCategSynth (2),
// otherwise kPlugCategUnknown (0). A plug-in of another category has to override this.
VstPlugCategory AudioEffectX::getPlugCategory() {
    return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                         VstSpeakerArrangement* pluginOutput) {
    (void)pluginInput, (void)pluginOutput;
    return false;
}

// Both results are nulled before refusing, so a host that ignores the answer finds null and not
// stale pointers. Neither argument may be null; the dispatcher checks that first.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                         VstSpeakerArrangement** pluginOutput) {
    *pluginInput = nullptr;
    *pluginOutput = nullptr;
    return false;
}

VstIntPtr AudioEffectX::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    (void)index, (void)value, (void)ptr, (void)opt;
    return 0;
}

bool AudioEffectX::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    (void)index, (void)properties;
    return false;
}

bool AudioEffectX::setEditKnobMode(VstInt32 mode) {
    // The null test must stay on the left: without an editor the request is refused and nothing is
    // dereferenced.
    return editor != nullptr && editor->setKnobMode(mode);
}

bool AudioEffectX::beginEdit(VstInt32 index) {
    return callMaster(audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) {
    return callMaster(audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0;
}

// The version 2 requests; everything else goes to the version 1 dispatcher.
// As there, a buffer the host must supply is checked for null first.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effProcessEvents:
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        // The index goes on exactly as the host sent it, here and in the other requests, so an
        // override must check its range itself.
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return text != nullptr && string2parameter(index, text) ? 1 : 0;
    case effGetProgramNameIndexed:
        // The category arrives in the 64-bit value but the virtual takes 32 bits. Narrowing
        // unchecked would turn 4294967296 into category 0, so such values are refused.
        if (text == nullptr || value < INT32_MIN || value > INT32_MAX) return 0;
        return getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
    case effGetInputProperties:
        return ptr != nullptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1
                                                                                                : 0;
    case effGetOutputProperties:
        return ptr != nullptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr))
                   ? 1
                   : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement: {
        // The input arrangement travels as an integer.
        auto* input = reinterpret_cast<VstSpeakerArrangement*>(value);
        auto* output = static_cast<VstSpeakerArrangement*>(ptr);
        if (input == nullptr || output == nullptr) return 0;
        return setSpeakerArrangement(input, output) ? 1 : 0;
    }
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return text != nullptr && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
        return text != nullptr && getVendorString(text) ? 1 : 0;
    case effGetProductString:
        return text != nullptr && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        // Everything is forwarded unchecked, a null ptr included, and the full result returns to
        // the host instead of 1 or 0.
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // Passed on as a number because -1 (no) and 0 (do not know) must stay distinct.
        return text != nullptr ? canDo(text) : 0;
    case effGetTailSize:
        return getTailSize();
    case effGetParameterProperties:
        return ptr != nullptr &&
                       getParameterProperties(index, static_cast<VstParameterProperties*>(ptr))
                   ? 1
                   : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
        // The modifier bits come as a float, taken toward zero. One that
        // does not truncate to a byte (below 0, from 256 up, infinite or
        // not a number) describes no key state, so the key is not taken
        // and the host keeps it.
        if (editor == nullptr || !(opt > -1.0f && opt < 256.0f)) return 0;
        VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
        bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return used ? 1 : 0;
    }
    case effSetEditKnobMode:
        if (value < INT32_MIN || value > INT32_MAX) return 0;
        return setEditKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effBeginSetProgram:
        return beginSetProgram();
    case effEndSetProgram:
        return endSetProgram();
    case effGetSpeakerArrangement: {
        // One more level of indirection than the set request: both arguments are addresses of host
        // pointers that the plug-in fills. What they are set to must outlive this call.
        auto* input = reinterpret_cast<VstSpeakerArrangement**>(value);
        auto* output = static_cast<VstSpeakerArrangement**>(ptr);
        if (input == nullptr || output == nullptr) return 0;
        return getSpeakerArrangement(input, output) ? 1 : 0;
    }
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetTotalSampleToProcess:
        if (value < INT32_MIN || value > INT32_MAX) return 0;
        return setTotalSampleToProcess(static_cast<VstInt32>(value));
    case effSetProcessPrecision:
        if (value < INT32_MIN || value > INT32_MAX) return 0;
        return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        // The qualified name calls the base version directly; an unqualified call would re-enter
        // this function without end.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
