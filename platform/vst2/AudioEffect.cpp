// SPDX-License-Identifier: ISC
#include "AudioEffect.h"

#include <cstring>

#include "AEffEditor.h"

namespace {

// Joins the C record a host works with, cEffect, to a C++ object. The constructor fills the record
// with static callbacks and stores this in its object field; each callback gets the object back
// through objectOf(), calls the matching method and stops exceptions from reaching the host.
// Requests arrive through dispatchEffectClass() and dispatcher(), while calls to the host leave
// through callMaster(). After effClose the object and its record are gone, so it has to be the
// host's last call.
AudioEffect* objectOf(AEffect* e) {
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    // Fields not assigned below stay zero or null.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 2;
    cEffect.numOutputs = 2;
    // Sets the starting flags outright; later changes go through setFlag(), which leaves the other
    // bits alone.
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // objectOf() casts this back to AudioEffect*, so it must be stored as exactly that type.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingClass;
    cEffect.processDoubleReplacing = processDoubleReplacingClass;
}

AudioEffect::~AudioEffect() {
    // The effect owns its editor, so nobody else may delete one passed to setEditor().
    delete editor;
    editor = nullptr;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    // Setting the same editor again must not delete it; a different one, or null, destroys the
    // old.
    if (newEditor != editor) delete editor;
    editor = newEditor;
    // Keeps the flag the host sees in step with whether an editor exists.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callMaster(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    // Without a host callback every request answers 0, so getMasterVersion() is then 0 as well.
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    return static_cast<VstInt32>(callMaster(audioMasterVersion, 0, 0, nullptr, 0.0f));
}

void AudioEffect::masterIdle() {
    callMaster(audioMasterIdle, 0, 0, nullptr, 0.0f);
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // Applied before the host is told, so a host that reads the parameter back during the call
    // finds the new value.
    setParameter(index, value);
    callMaster(audioMasterAutomate, index, 0, nullptr, value);
}

// The base has no state to save: a null pointer and size 0. data must not be null, which
// dispatcher() checks first.
VstInt32 AudioEffect::getChunk(void** data, bool isPreset) {
    (void)isPreset;
    *data = nullptr;
    return 0;
}

VstInt32 AudioEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    (void)data, (void)byteSize, (void)isPreset;
    return 0;
}

// The base writes nothing, so the output buffers keep what they held.
void AudioEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    (void)inputs, (void)outputs, (void)sampleFrames;
}

void AudioEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
    (void)inputs, (void)outputs, (void)sampleFrames;
}

// The version 1 requests. Buffers the host must supply are checked for null
// here, so that no operation below ever writes through a null pointer.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    // What ptr means depends on the opcode; this view of it is used only by the name, label and
    // display cases.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        // Only close() runs here; dispatchEffectClass() deletes the object afterwards.
        return 1;
    case effSetProgram:
        // Tested at full width before narrowing: where VstIntPtr has 64 bits, 4294967296 would
        // otherwise turn into program 0. With 8 programs, 0 to 7 pass and others are ignored.
        if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text != nullptr) setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text != nullptr) getProgramName(text);
        return 0;
    case effGetParamLabel:
        // The index is passed on as the host sent it, here and in the next two cases, so the
        // parameter methods must handle values out of range.
        if (text != nullptr) getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text != nullptr) getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text != nullptr) getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        // A size beyond the 32-bit range is no size at all.
        if (value >= INT32_MIN && value <= INT32_MAX) setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // Any nonzero value switches processing on.
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // An editor's getRect() may store through the pointer, so a null one is turned away here.
        if (editor == nullptr || ptr == nullptr) return 0;
        return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        // ptr is the host's parent window and goes to the editor unchecked.
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor == nullptr) return 0;
        editor->close();
        return 1;
    case effEditIdle:
        if (editor != nullptr) editor->idle();
        return 0;
    case effGetChunk:
        if (ptr == nullptr) return 0;
        // ptr is where the chunk's address is stored, and the result is its size in bytes. A
        // nonzero index asks for a single preset.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        // Sizes that do not fit in 32 bits are refused, not cut: 4294967300 would otherwise arrive
        // as 4.
        if (ptr == nullptr || value < 0 || value > INT32_MAX) return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return 0;
    // Closing is handled apart because the object must be deleted even when its close() throws.
    if (opcode == effClose) {
        // The record lives inside the object: nothing may touch it after this.
        try {
            object->dispatcher(opcode, index, value, ptr, opt);
        } catch (...) {
        }
        delete object;
        // A constant, since the object can no longer be asked.
        return 1;
    }
    try {
        return object->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        // To the host, a request that threw looks the same as an unhandled opcode.
        return 0;
    }
}

void AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return;
    try {
        // If this throws, the host gets the buffers as they stood at that moment; the same holds
        // for the two replacing callbacks below.
        object->process(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                        VstInt32 sampleFrames) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return;
    try {
        object->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                              VstInt32 sampleFrames) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return;
    try {
        object->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return;
    try {
        // An exception here goes unreported, as the callback has no result to carry it.
        object->setParameter(index, value);
    } catch (...) {
    }
}

float AudioEffect::getParameterClass(AEffect* e, VstInt32 index) {
    AudioEffect* object = objectOf(e);
    if (object == nullptr) return 0.0f;
    try {
        return object->getParameter(index);
    } catch (...) {
        // A failed read gives the same 0 as a missing object.
        return 0.0f;
    }
}
