// SPDX-License-Identifier: ISC
// QNPlugin: one plug-in instance as every format sees it. A format adapter
// (VST 2.4, LV2, VST3) owns one QNPlugin per host instance and only
// translates its host's calls and structures; everything else lives here once:
// the effect and its editor, the identity, channel negotiation, the rate and
// block-size guards, the processing guard, parameter descriptions, state,
// edit brackets and the callback codes of the effect and its editor.
//
// Use:
//   class MyAdapter : public QNPluginHost { ... };     // the way back to the host
//   auto plugin = QNPlugin::create(&adapter);          // createQNEffect + getQNPluginIdentity
//   plugin->setSampleRateBlockSize(rate, maxBlock);    // guarded; rebuilds the effect
//   plugin->resetProcessing();                         // on activate / resume
//   plugin->processFloat(inputs, outputs, frames);     // audio thread: any frame count
//   plugin->getParameterInfo(i, info);                 // names, plain range, unit, steps, switch
//   plugin->toPlain(i, normalised);                    // the effect's model: plain <-> normalised
//   plugin->getValueText(i, normalised, text, n);      // words any value; readValueText reads back
//   plugin->getBypassIndex();                          // the bypass as one more parameter, or -1
//   plugin->applyPreset(p);                            // the effect's factory presets
//   plugin->setParameter(i, normalised);               // a host change (no callback back)
//   void* chunk = plugin->saveState(&size);            // the "Pmtr" chunk, owned by the plug-in
//   plugin->restoreState(data, size);                  // false for a chunk the effect refuses
// The parts: an instance is made for the sound, the window or both (see
// QNPluginParts). A DSP-only instance has no editor; an instance for the
// window holds no processing buffers. The editor: wrap plugin->getEditor()
// (null without one) in a QNPluginEditor for open/close/idle/size and its
// idle timer.
//
// Threads: processFloat/processDouble run on the audio thread and allocate,
// lock and call the system for nothing. Everything else runs on the host's
// user-interface (or main) thread, parameter changes on either; a rate or
// block-size change or a reset must not overlap processing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QNEditorFactory.h"
#include "QNEffect.h"
#include "QNEffectCategories.h"
#include "QNParameterInfo.h"
#include "QNParameterModel.h"
#include "QNPluginHost.h"
#include "QNPluginIdentity.h"

// Each effect library provides its effect through this factory.
QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);

// What one instance is made for. The default is the sound alone: it
// processes and has no editor.
struct QNPluginParts {
    // False for an instance that never processes (a VST3 controller, an LV2
    // UI): the effect keeps no processing buffers and every block is refused.
    bool processing = true;
    // The editor's factory; empty for an instance without a window.
    QNEditorFactory editor;
    // What a processing instance is first prepared for, guarded as
    // setSampleRateBlockSize guards; a format that knows the host's values
    // at creation gives them here and spares a second set-up.
    double sampleRate = 44100.0;
    int32_t blockSize = 1024;

    static QNPluginParts sound() { return QNPluginParts(); }
    // Controls and, where the factory gives one, the editor; no processing.
    static QNPluginParts window(QNEditorFactory editor) {
        QNPluginParts parts;
        parts.processing = false;
        parts.editor = editor;
        return parts;
    }
    // Both in one instance (a VST 2.4 plug-in).
    static QNPluginParts soundAndWindow(QNEditorFactory editor) {
        QNPluginParts parts;
        parts.editor = editor;
        return parts;
    }
    // The sound, prepared for the host's rate and block size.
    static QNPluginParts soundAt(double sampleRate, int32_t blockSize) {
        QNPluginParts parts;
        parts.sampleRate = sampleRate;
        parts.blockSize = blockSize;
        return parts;
    }
};

class QNPlugin {
public:
    // The rate and block size an effect is prepared for before the host says.
    static constexpr float DEFAULT_SAMPLE_RATE = 44100.0f;
    static constexpr int32_t DEFAULT_BLOCK_SIZE = 1024;
    // The largest block size handed on: the effect sizes its buffers by it,
    // so an absurd request must not reach it.
    static constexpr int32_t MAX_BLOCK_SIZE = 1 << 20;
    // Channel counts tried in negotiation: 1 and 2 inputs and outputs.
    static constexpr int32_t NEGOTIATED_CHANNELS = 2;
    // The single program's name: "Default", at most this many characters.
    static constexpr int32_t PROGRAM_NAME_LENGTH = 24;

    // This module's effect (createQNEffect with the identity's plug-in type and
    // channel mode) and identity (getQNPluginIdentity), made for parts. Null
    // when the factory gives no effect; memory exhaustion throws.
    static std::unique_ptr<QNPlugin> create(QNPluginHost* host,
                                            QNPluginParts parts = QNPluginParts::sound());

    // Owns effect (not null). Prepares it for the parts' rate and block size
    // (DEFAULT_SAMPLE_RATE and DEFAULT_BLOCK_SIZE unless given; without
    // processing, it releases its processing set-up instead), negotiates its
    // channels (see getMaxInputs) and installs the callback. The editor, when
    // parts has a factory, waits for getEditor. description is the effect's
    // model (getQNEffectDescription for this module's effect; kept by reference).
    QNPlugin(std::unique_ptr<QNEffect> effect, const QNPluginIdentity& identity,
             QNPluginHost* host = nullptr, QNPluginParts parts = QNPluginParts::sound(),
             const QNEffectDescription& description = noEffectDescription());
    // The model of an effect that declares none: every parameter plain 0..1.
    static const QNEffectDescription& noEffectDescription();
    // Deletes the editor, then the effect. A format adapter closes the editor
    // (its QNPluginEditor) first.
    ~QNPlugin();

    QNPlugin(const QNPlugin&) = delete;
    QNPlugin& operator=(const QNPlugin&) = delete;

    // The way back to the host; null drops automation, edits and idle requests.
    void setHost(QNPluginHost* newHost) { host = newHost; }

    QNEffect& getEffect() { return *effect; }
    // The effect's editor, owned here; null when this instance has none. It
    // is made on the first call (user-interface thread), so that an instance
    // whose window is never asked for holds no editor and no decoded image.
    QNEditor* getEditor();
    // Whether this instance was given an editor factory, without making one.
    bool hasEditorFactory() const { return !editorFactory.empty(); }
    // Whether getEditor has made the editor yet.
    bool isEditorMade() const { return effectEditor != nullptr; }
    // False for an instance made without processing: it refuses every block.
    bool isProcessing() const { return processing; }
    const QNPluginIdentity& getIdentity() const { return identity; }
    // The host-facing class from the effect's category bits.
    QNPluginClass getPluginClass();

    // Channels. Negotiation tries (1,1), (1,2), (2,1), (2,2): the maxima are the
    // largest accepted counts, and the working configuration is (2,2), else
    // (1,1), else the accepted pair with most channels (the earlier of equals).
    int32_t getMaxInputs() const { return maxInputs; }
    int32_t getMaxOutputs() const { return maxOutputs; }
    // Inputs offered to the host: twice the maximum for an effect with
    // EFFECT_DOUBLED_INPUTS.
    int32_t getHostInputCount() const { return doubledInputs ? maxInputs * 2 : maxInputs; }
    bool hasDoubledInputs() const { return doubledInputs; }
    // The effect accepts one input and one output.
    bool canMono() const { return acceptsMono; }
    // A host's channel counts: doubled inputs above the maximum are halved
    // (an odd count refused); counts above the maxima are refused; then the
    // effect decides. True when the effect switched to them.
    bool setChannels(int32_t inputs, int32_t outputs);
    int32_t getInputCount() { return effect->getInputCount(); }
    int32_t getOutputCount() { return effect->getOutputCount(); }

    // Rate and block size. A rate that is not a positive finite number and a
    // block size that is not positive leave the old value; a block size above
    // MAX_BLOCK_SIZE is capped. Every call rebuilds the effect's processing.
    void setSampleRate(double rate);
    void setBlockSize(int32_t size);
    void setSampleRateBlockSize(double rate, int32_t size);
    float getSampleRate() { return effect->getSampleRate(); }
    int32_t getBlockSize() { return effect->getBlockSize(); }

    // Processing. A refused block (see processFloat) leaves silence in every
    // output channel the host gave. resetProcessing clears the effect's memories, meters and
    // clips and makes it ready (suspend, resume, activate).
    void resetProcessing() { effect->resetProcessing(); }
    bool canProcessDouble();
    int32_t getLatency() { return effect->getLatency(); }
    // One block: skipped (nothing written) when the frame count is negative
    // or above MAX_BLOCK_SIZE; refused (every output channel given silenced)
    // when a channel pointer is null or the effect refuses it; a block
    // longer than the block size is processed in pieces of the block size.
    // Subnormals are flushed during processing and the caller's floating-point
    // mode restored after. Outputs may alias inputs.
    void processFloat(float** inputs, float** outputs, int32_t frames);
    void processDouble(double** inputs, double** outputs, int32_t frames);
    // The same for a format whose host vouches for the length of its buffers
    // whatever it is (an LV2 run): any length, in pieces of the block size.
    void processFloatRun(float** inputs, float** outputs, uint32_t frames);

    // Bypass: false (nothing changes) for an effect with EFFECT_NO_BYPASS.
    bool hasSoftBypass();
    bool setBypass(bool bypass);
    bool getBypass() { return effect->getBypass(); }

    // Parameters, by the effect's index; values are normalised 0..1. Texts
    // follow the framework's rule: length n writes at most n characters and a
    // zero at text[n]. Indices out of range get the effect's neutral answers.
    int32_t getParameterCount() const { return parameterCount; }
    bool isParameterIndex(int32_t index) const { return index >= 0 && index < parameterCount; }
    float getParameter(int32_t index) { return effect->getParameter(index); }
    // A change from the host: stored, no callback back to the host.
    void setParameter(int32_t index, float value);
    void getParameterName(int32_t index, char* text, int32_t length);
    void getParameterUnit(int32_t index, char* text, int32_t length);
    void getParameterDisplay(int32_t index, char* text, int32_t length);
    // The display text the parameter would show at value; false when the
    // effect cannot say.
    bool getParameterDisplayForValue(int32_t index, float value, char* text, int32_t length);
    bool isParameterAutomatable(int32_t index);
    bool isParameterSwitch(int32_t index);
    // Position in the effect's generic layout (the order a host's own editor
    // lists parameters), or -1. The layout is read once, when it fits.
    int32_t getParameterDisplayIndex(int32_t index);
    // Everything above in one description, with the plain range of the
    // effect's model; false for an index out of range. The bypass index (see
    // getBypassIndex) answers the bypass's description.
    bool getParameterInfo(int32_t index, QNParameterInfo& info);

    // The model: the effect's parameters and, for an effect that can be
    // bypassed, the bypass after them as one more switch ("bypass", plain
    // 0 off, 1 on, not part of the effect's chunk).
    int32_t getModelParameterCount() const { return parameterCount + (bypassable ? 1 : 0); }
    int32_t getBypassIndex() const { return bypassable ? parameterCount : -1; }
    bool isModelIndex(int32_t index) const {
        return index >= 0 && index < getModelParameterCount();
    }
    // Normalised value of a model index (the bypass 0 or 1), and a change from
    // the host (no callback back).
    float getValue(int32_t index);
    void setValue(int32_t index, float normalised);
    // Normalised <-> plain by the effect's model. A stepped parameter's plain
    // value is its step number. toNormalised accepts any double (NaN gives
    // the default) and answers a valid normalised value.
    double toPlain(int32_t index, float normalised);
    float toNormalised(int32_t index, double plain);
    // The plain value's text for any normalised value (a step's text, or the
    // number with the model's decimals and sign), without the unit; false for
    // an index out of range.
    bool getValueText(int32_t index, float normalised, char* text, int32_t length);
    // The same text followed by the unit, as a read-out shows it.
    bool getValueTextWithUnit(int32_t index, float normalised, char* text, int32_t length);
    // Reads a text back: a step's text (any case), a number in the plain unit
    // (the unit and a "k" for thousands may follow), or for a switch on/off,
    // yes/no, true/false. False, *normalised untouched, when it reads as none.
    bool readValueText(int32_t index, const char* text, float* normalised);

    // Factory presets from the effect's model, in its order.
    int32_t getPresetCount() const { return description.presetCount; }
    // Null for an index out of range.
    const char* getPresetName(int32_t preset) const;
    // One normalised value per effect parameter; null for an index out of range.
    const float* getPresetValues(int32_t preset) const;
    // Sets every effect parameter to the preset's values; false out of range.
    bool applyPreset(int32_t preset);
    // The effect's one-line description, or empty.
    const char* getShortDescription() const;

    // The single program's name.
    void getProgramName(char* text, int32_t length);
    void setProgramName(const char* name);

    // State: the effect's whole state as its chunk ("Pmtr" words). saveState
    // answers a buffer owned here, valid until the next saveState or the
    // plug-in's end, and its size in *size (null and 0 when the effect has no
    // state). restoreState answers false for a chunk the effect refuses; a
    // garbage or truncated chunk gets the effect's safe answer.
    int32_t getStateSize() { return effect->getStateSize(); }
    void* saveState(int32_t* size);
    bool restoreState(void* data, int32_t size);
    // The chunk followed by a tagged trailer holding the bypass, for formats
    // that keep the bypass in their state (a reader of the plain chunk stops
    // at its stated length). restoreStateWithBypass takes a plain chunk too
    // (the bypass then goes off); the trailer is looked for only right after
    // a tagged chunk. Throws only std::bad_alloc.
    std::vector<uint8_t> saveStateWithBypass();
    bool restoreStateWithBypass(const uint8_t* data, int32_t size);
    // The trailer's bytes: tag "QNby", length 4, then 0 or 1; all big-endian.
    static constexpr int32_t BYPASS_TRAILER_BYTES = 12;

    // Edit brackets: the effect's encloses the host's (effect first on begin,
    // last on end). The answer is the host's.
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);

    // The effect's and its editor's callback codes: automation (stored, then
    // told to the host), edit brackets and idle requests go to the host;
    // everything else back to the effect.
    bool handleCallback(int32_t code, int32_t index, float value, void* data, int32_t dataSize);

private:
    template <typename Sample>
    void processGuarded(Sample** inputs, Sample** outputs, uint32_t frames);
    template <typename Sample>
    bool hasChannels(Sample** inputs, Sample** outputs);
    void negotiateChannels();

    std::unique_ptr<QNEffect> effect;
    QNEditor* effectEditor = nullptr;
    const QNParameterDescription* describedParameter(int32_t index) const;
    void fillBypassInfo(QNParameterInfo& info);

    QNEditorFactory editorFactory;
    bool editorAsked = false;
    bool processing = true;
    const QNPluginIdentity& identity;
    QNPluginHost* host;
    const QNEffectDescription& description;
    int32_t parameterCount = 0;
    bool bypassable = false;
    bool doubledInputs = false;
    bool acceptsMono = false;
    int32_t maxInputs = 0;
    int32_t maxOutputs = 0;
    char programName[PROGRAM_NAME_LENGTH + 1] = {};
    std::unique_ptr<uint8_t[]> chunkBuffer;
    int32_t chunkBufferSize = 0;
    std::unique_ptr<int32_t[]> layoutBuffer;
};

// The callback the plug-in installs in its effect; userData is the QNPlugin.
bool QNPluginCallback(void* userData, int32_t code, int32_t index, float value, void* data,
                      int32_t dataSize);
