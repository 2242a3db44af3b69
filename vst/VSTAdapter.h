// SPDX-License-Identifier: ISC
// VSTAdapter: one VST 2.4 plug-in instance standing in front of one plug-in
// core (QNPlugin) and its effect. It translates every host request and
// structure into the core's terms, and the core's calls back into host calls.
#pragma once

#include <cstdint>
#include <memory>

#include "AudioEffectX.h"
#include "QNEffect.h"
#include "QNPlugin.h"

class VSTAdapter : public AudioEffectX, public QNPluginHost {
public:
    // Owns effect from here on, also when construction fails. The identity is
    // the module's (getQNPluginIdentity).
    // The editor comes from editorFactory (none when it is empty).
    VSTAdapter(audioMasterCallback audioMaster, std::unique_ptr<QNEffect> effect,
               QNEditorFactory editorFactory = QNEditorFactory());
    ~VSTAdapter() override;

    // Parameters.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;

    // The single program.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

    // State chunks; bank and program requests exchange the same full state.
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // Audio set-up and processing.
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    float getSampleRate() override;
    VstInt32 getBlockSize() override;
    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                               VstSpeakerArrangement* pluginOutput) override;
    bool setBypass(bool onOff) override;

    // Identity and capabilities.
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstPlugCategory getPlugCategory() override;

    // Edit gestures: the effect's bracket encloses the host's.
    bool beginEdit(VstInt32 index) override;
    bool endEdit(VstInt32 index) override;

    // The effect's and its editor's callback codes, as the core handles them.
    virtual bool handleCallback(int32_t code, int32_t index, float value, void* data,
                                int32_t dataSize);

    // The largest block the adapter hands on to the effect.
    static constexpr VstInt32 MAX_BLOCK_SIZE = QNPlugin::MAX_BLOCK_SIZE;

    QNPlugin& getPlugin() { return *plugin; }

protected:
    // The core's way back to the host.
    void parameterAutomated(int32_t index, float value) override;
    bool beginParameterEdit(int32_t index) override;
    bool endParameterEdit(int32_t index) override;
    void requestIdle() override;

    std::unique_ptr<QNPlugin> plugin;
};

// The callback installed in the effect by the core: userData is the QNPlugin.
// Kept under this name for code that hands codes to an adapter directly;
// userData is then the VSTAdapter.
bool VSTAdapterCallback(void* userData, int32_t code, int32_t index, float value, void* data,
                        int32_t dataSize);
