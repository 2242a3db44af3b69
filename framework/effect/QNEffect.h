// SPDX-License-Identifier: ISC
// QNEffect: the host-independent base of every effect. It owns the parameter
// model (normalised values in banks, IDs, steps, flags), the callback through
// which the effect and its editor talk to their host, the state chunk, banks,
// undo and the processing frame. A concrete effect overrides the description
// hooks and learns of every change through updateEffect.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "QNUtilities.h"

class QNEditor;

// The one callback shape between the effect, its editor and the host adapter.
typedef bool (*QNCallbackFunction)(void* callbackData, int32_t code, int32_t index, float value,
                                   void* data, int32_t dataSize);

// Callback codes (data is null and dataSize 0 for every code in use).
constexpr int32_t CALLBACK_AUTOMATE = 0;
constexpr int32_t CALLBACK_BEGIN_EDIT = 1;
constexpr int32_t CALLBACK_END_EDIT = 2;
constexpr int32_t CALLBACK_PARAMETER_CHANGED = 3;
constexpr int32_t CALLBACK_TOUCH = 4;
constexpr int32_t CALLBACK_RELEASE = 5;
constexpr int32_t CALLBACK_RESIZE = 7;
constexpr int32_t CALLBACK_CONTEXT_CLICK = 8;
constexpr int32_t CALLBACK_IDLE = 9;

// Update codes: the framework's notifications to the concrete effect.
constexpr int32_t UPDATE_INIT = 0;
constexpr int32_t UPDATE_DEINIT = 1;
constexpr int32_t UPDATE_PARAMETER = 2;
constexpr int32_t UPDATE_TOUCH = 3;
constexpr int32_t UPDATE_RELEASE = 4;
constexpr int32_t UPDATE_BYPASS = 5;
constexpr int32_t UPDATE_CHANNELS = 6;
constexpr int32_t UPDATE_RESET_METERS = 7;
constexpr int32_t UPDATE_RESET_CLIPS = 8;
constexpr int32_t UPDATE_RESET_PROCESSING = 9;

// Effect flags (getFlags).
constexpr int32_t EFFECT_NO_BYPASS = 0x04;
constexpr int32_t EFFECT_DOUBLED_INPUTS = 0x10;
constexpr int32_t EFFECT_DOUBLE_PROCESSING = 0x20;
constexpr int32_t EFFECT_UNDO = 0x40;

// Parameter flags (getParameterFlags).
constexpr int32_t PARAMETER_GLOBAL = 0x01;
constexpr int32_t PARAMETER_NOT_AUTOMATABLE = 0x02;
constexpr int32_t PARAMETER_NOT_SWITCH = 0x04;

class QNEffect {
public:
    // The channel limit of the framework.
    static constexpr int32_t MAX_CHANNELS = 8;
    // Undo ring: 32 states plus one scratch slot.
    static constexpr int32_t HISTORY_SLOTS = 32;
    // The chunk tag "Pmtr".
    static constexpr int32_t STATE_TAG = 0x506D7472;

    QNEffect(int32_t pluginType, int32_t channelMode, int32_t bankCount, int32_t parameterCount,
             int32_t meterCount, int32_t clipCount);
    virtual ~QNEffect();

    QNEffect(const QNEffect&) = delete;
    QNEffect& operator=(const QNEffect&) = delete;

    // Callback and lifecycle.
    virtual bool handleCallback(int32_t code, int32_t index, float value, void* data,
                                int32_t dataSize);
    virtual void init();
    virtual void deinit();
    virtual void setCallback(void* callbackData, QNCallbackFunction function);
    virtual bool sendCallback(int32_t code, int32_t index, float value, void* data,
                              int32_t dataSize);

    // State chunk and undo.
    virtual int32_t getStateSize();
    virtual void saveState(void* buffer);
    virtual bool restoreState(void* data, int32_t size, bool notify);
    virtual void rememberState();
    virtual void undoState(bool notify);
    virtual void redoState(bool notify);

    // Editor link. The editor itself comes from the effect library's editor
    // part (createQNEditor), so that the effect alone links no GUI.
    virtual int32_t getUpdateCounter();
    virtual void updateEditor();

    // Self-description and processing frame.
    virtual int32_t getPluginType();
    virtual int32_t getChannelMode();
    virtual int32_t getFlags();
    virtual int32_t getCategories();
    virtual float getSampleRate();
    virtual int32_t getBlockSize();
    virtual void setSampleRateBlockSize(float sampleRate, int32_t blockSize);
    virtual bool getBypass();
    virtual void setBypass(bool bypass);
    virtual int32_t getLatency();
    virtual int32_t getBankCount();
    virtual int32_t getParameterCount();
    virtual int32_t getMeterCount();
    virtual int32_t getClipCount();
    virtual int32_t transferCustomData(int32_t a, int32_t b, void* data, int32_t size);
    virtual bool checkChannelConfig(int32_t inputs, int32_t outputs);
    virtual bool setChannelConfig(int32_t inputs, int32_t outputs);
    virtual int32_t getInputCount();
    virtual int32_t getOutputCount();

    // Banks.
    virtual int32_t getBank();
    virtual void setBank(int32_t bank, bool notify);
    virtual void copyBank();
    virtual void pasteBank(bool notify);
    virtual void resetBank(bool notify);

    // The single notification to the concrete effect; the base does nothing.
    virtual void updateEffect(int32_t code, int32_t index);

    // Parameters.
    virtual void touchParameter(int32_t index);
    virtual void releaseParameter(int32_t index);
    virtual void beginEdit(int32_t index);
    virtual void endEdit(int32_t index);
    virtual float getParameter(int32_t index);
    virtual int32_t getParameterID(int32_t index);
    virtual int32_t getParameterIndexFromID(int32_t id);
    virtual float getParameterDefault(int32_t index);
    virtual float getParameterDefaultFromBank(int32_t index, int32_t bank);
    virtual int32_t getParameterFlags(int32_t index);
    virtual int32_t getParameterStepCount(int32_t index);
    virtual int32_t getParameterStep(int32_t index);
    virtual int32_t getParameterStepFromValue(int32_t index, float value);
    virtual float getParameterFromStep(int32_t index, int32_t step);
    virtual float getParameterFromString(int32_t index, char* text);
    virtual void setParameter(int32_t index, float value, bool notify, bool fromHost);
    virtual void updateParameter(int32_t index);

    // Parameter texts. A length n writes at most n characters and a zero at text[n].
    virtual void getParameterNameString(int32_t index, char* text, int32_t length);
    virtual void getParameterValueString(int32_t index, char* text, int32_t length);
    virtual bool getParameterValueStringFromValue(int32_t index, char* text, int32_t length,
                                                  float value);
    virtual void getParameterUnitString(int32_t index, char* text, int32_t length);
    virtual void getParameterValueUnitString(int32_t index, char* text, int32_t length);
    virtual bool getParameterValueUnitStringFromValue(int32_t index, char* text, int32_t length,
                                                      float value);
    virtual int32_t getParameterLayout(int32_t layout, int32_t part, int32_t* indices);

    // Meters.
    virtual float getMeter(int32_t index);
    virtual float getMeterLinear(int32_t index);
    virtual int32_t getMeterType(int32_t index);
    virtual void getMeterNameString(int32_t index, char* text, int32_t length);
    virtual void getMeterValueString(int32_t index, char* text, int32_t length);
    virtual bool getMeterValueStringFromValue(int32_t index, char* text, int32_t length,
                                              float value);
    virtual void getMeterUnitString(int32_t index, char* text, int32_t length);
    virtual void getMeterValueUnitString(int32_t index, char* text, int32_t length);
    virtual bool getMeterValueUnitStringFromValue(int32_t index, char* text, int32_t length,
                                                  float value);
    virtual void resetMeters();

    // Clip indicators: state 2 is shown lit.
    virtual int32_t getClip(int32_t index);
    virtual void getClipNameString(int32_t index, char* text, int32_t length);
    virtual void resetClips();

    // Processing.
    // For an instance that never processes (a controller, a window's copy of
    // the parameters): a full deinit/init cycle in which the effect, seeing
    // isControlsOnly(), sets itself up without processing buffers, as it does
    // on every later rate or block-size change; every block is refused.
    // Parameters, texts, banks and state work as before.
    void setControlsOnly();
    bool isControlsOnly() const { return controlsOnly; }
    virtual void resetProcessing();
    virtual bool checkProcessing(int32_t sampleFrames);
    virtual void processFloat(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processDouble(double** inputs, double** outputs, int32_t sampleFrames);

protected:
    QNCallbackFunction callbackFunction = nullptr;
    void* callbackData = nullptr;
    int32_t pluginType;
    int32_t channelMode;
    int32_t bankCount;
    int32_t parameterCount;
    int32_t meterCount;
    int32_t clipCount;
    int32_t inputCount;
    int32_t outputCount;
    // Advanced by parameter changes on either host thread and polled by the
    // editor: a relaxed atomic, so each read sees a whole value.
    std::atomic<int32_t> updateCounter{0};
    float sampleRate = 44100.0f;
    int32_t blockSize = 2048;
    bool initialized = false;
    // (bankCount + 2) rows of parameterCount values: the banks, the
    // last-applied row, the clipboard row. Hosts automate from the audio
    // thread while the user-interface thread saves chunks and refreshes the
    // editor; relaxed atomics keep every value whole at the price of a plain
    // load or store, with no lock.
    std::unique_ptr<std::atomic<float>[]> parameterValues;
    std::map<int32_t, int32_t> parameterIndexByID;
    // Chosen by bank and chunk requests, read by every parameter access from
    // any thread (the editor's refresh among them): a relaxed atomic, like the
    // table it indexes.
    std::atomic<int32_t> currentBank{0};
    bool bankCopied = false;
    // Set by the host's bypass request on whichever thread it calls from
    // (the audio thread in some hosts) and read by the concrete effect's
    // set-up on another: a relaxed atomic, like the parameter table.
    std::atomic<bool> bypassed{false};
    bool processingReady = false;
    bool controlsOnly = false;
    // Undo ring of HISTORY_SLOTS chunks plus a scratch chunk, or none.
    std::unique_ptr<uint8_t[]> stateHistory;
    int32_t stateSize = 0;
    int32_t undoDepth = 0;
    int32_t historyPosition = 0;
    int32_t historyCount = 0;
    int32_t lastEditedParameter = -1;
    uint32_t lastEditTime = 0;

    // Row helpers for the parameter table.
    int32_t lastAppliedRow() const { return bankCount; }
    int32_t clipboardRow() const { return bankCount + 1; }
    float tableValue(int32_t row, int32_t index) const {
        return tableCell(row, index).load(std::memory_order_relaxed);
    }
    void setTableValue(int32_t row, int32_t index, float value) {
        tableCell(row, index).store(value, std::memory_order_relaxed);
    }
    std::atomic<float>& tableCell(int32_t row, int32_t index) const {
        return parameterValues[static_cast<size_t>(row) * static_cast<size_t>(parameterCount) +
                               static_cast<size_t>(index)];
    }
    int32_t bankInUse() const { return currentBank.load(std::memory_order_relaxed); }
    void selectBank(int32_t bank) { currentBank.store(bank, std::memory_order_relaxed); }
    bool isParameterIndex(int32_t index) const { return index >= 0 && index < parameterCount; }
    // The row that index is read and written in: 0 for a global parameter.
    int32_t rowOf(int32_t index);

private:
    void composeValueAndUnit(char* text, int32_t length, const char* unit);
    void appendUnit(void (QNEffect::*unitOf)(int32_t, char*, int32_t), int32_t index, char* text,
                    int32_t length);
    void storeRestoredValue(int32_t bank, int32_t index, float value);
    void restoreTagged(const uint8_t* bytes, int32_t size);
    void restoreUntagged(const uint8_t* bytes, int32_t size, int32_t firstWord);
    uint8_t* historySlot(int32_t slot);
    void swapWithHistorySlot(int32_t slot, bool notify);
};
