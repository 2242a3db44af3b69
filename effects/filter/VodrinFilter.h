// SPDX-License-Identifier: ISC
// VodrinFilter: a first-order tilting equaliser run at an oversampled rate.
// Every channel is gently low-passed, interpolated to L times the host rate
// by a windowed-sinc polyphase filter, passed through y - g * A(y) with A a
// first-order all-pass, and brought back to the host rate by keeping every
// L-th sample. "Active" off (or the host's bypass) gives the input delayed by
// the same 16 samples.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "FilterSettingsExchange.h"
#include "FilterWetBlock.h"
#include "QNEffect.h"

class VodrinFilter : public QNEffect {
public:
    // Parameter indices.
    static constexpr int32_t PARAMETER_EQ_GAIN = 0;
    static constexpr int32_t PARAMETER_EQ_FREQ = 1;
    static constexpr int32_t PARAMETER_EQ_FREQ_X10 = 2;
    static constexpr int32_t PARAMETER_ACTIVE = 3;
    static constexpr int32_t PARAMETER_COUNT = 4;

    // Delay of both paths in samples, whatever the rate.
    static constexpr int32_t LATENCY = 16;
    // Taps of one polyphase row: the sliding input window.
    static constexpr int32_t WINDOW_TAPS = 33;
    // Largest oversampling factor.
    static constexpr int32_t MAX_OVERSAMPLING = 4;
    // The window moves back to the start once the position could pass this.
    static constexpr int32_t WINDOW_MOVE_LIMIT = 2047;
    // Input buffers hold at least this many samples plus the window history.
    static constexpr int32_t MIN_BUFFER_BLOCK = 2048;

    // Parameter orders for a generic editor (layout 0, part 1) and a split one
    // (layout 1, part 2).
    static const int32_t LAYOUTGENERIC[PARAMETER_COUNT];
    static const int32_t LAYOUTSPLIT[PARAMETER_COUNT];
    // Texts of the two switch steps.
    static const char* const ONOFFNAMES[2];

    VodrinFilter(int32_t pluginType, int32_t channelMode);
    ~VodrinFilter() override;

    int32_t getFlags() override;
    int32_t getCategories() override;
    int32_t getLatency() override;
    void updateEffect(int32_t code, int32_t index) override;
    void updateParameter(int32_t index) override;
    int32_t getParameterID(int32_t index) override;
    float getParameterDefault(int32_t index) override;
    int32_t getParameterStepCount(int32_t index) override;
    void getParameterNameString(int32_t index, char* text, int32_t length) override;
    void getParameterValueString(int32_t index, char* text, int32_t length) override;
    bool getParameterValueStringFromValue(int32_t index, char* text, int32_t length,
                                          float value) override;
    void getParameterUnitString(int32_t index, char* text, int32_t length) override;
    int32_t getParameterLayout(int32_t layout, int32_t part, int32_t* indices) override;
    int32_t getClip(int32_t index) override;
    void processFloat(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processDouble(double** inputs, double** outputs, int32_t sampleFrames) override;

protected:
    // The sample loop shared by float and double processing.
    template <typename T>
    void processGeneric(T** inputs, T** outputs, int32_t count);
    template <typename T>
    bool processWet(T** inputs, T** outputs, int32_t count, int32_t channels,
                    const FilterSettings& block);
    template <typename T>
    bool processDry(T** inputs, T** outputs, int32_t count, int32_t channels);
    template <typename T>
    bool processWetVectorised(T** inputs, T** outputs, int32_t count, int32_t channels,
                              const FilterSettings& block);
    template <typename T>
    bool processDryBlockwise(T** inputs, T** outputs, int32_t count, int32_t channels);
    void finishBlock(int32_t channels);

    // Set-up steps of updateEffect.
    void setUpSampleRate(double rate);
    void allocateInputBuffers();
    void releaseInputBuffers();
    void designInterpolator(double rate);
    void updateGain(float eqGain);
    void updateFrequency(double rate, float eqFreq, bool times10);
    void updateMix(bool activeOn, bool bypass);
    void clearMemories();
    void clearChannel(int32_t channel);
    // Asks for the kernel's values to be rebuilt from the parameters and the
    // bypass as they are now, and handed to the audio thread whole. Any
    // thread, several at once.
    void requestSettings();
    // The build itself, on one thread at a time: answers false when nothing
    // it depends on changed since the last build.
    bool buildSettings(FilterSettings& next);

    // What a build of the kernel's values depends on.
    struct SettingsInputs {
        float eqGain = -1.0f;
        float eqFreq = -1.0f;
        int32_t times10 = -1;
        int32_t activeStep = -1;
        bool bypass = false;
        float rate = 0.0f;
        int32_t oversampling = 0;
        bool operator==(const SettingsInputs& o) const {
            return eqGain == o.eqGain && eqFreq == o.eqFreq && times10 == o.times10 &&
                   activeStep == o.activeStep && bypass == o.bypass && rate == o.rate &&
                   oversampling == o.oversampling;
        }
    };

    // Parameter values as last applied; written by the builds only (one
    // thread at a time, see FilterSettingsExchange).
    SettingsInputs builtFrom;
    bool active = false;
    double mix = 0.0;
    double mixTarget = 0.0;
    double gain = 0.0;
    // Also read by the value texts, which the editor asks for on its own
    // thread while the host changes parameters: relaxed atomics.
    std::atomic<double> frequency{0.0};
    std::atomic<double> gainTarget{0.0};
    // Set by the audio thread, read and cleared by others.
    std::atomic<int32_t> clipped{0};
    double coefficients[5] = {};
    double newCoefficients[5] = {};

    // Processing memories, one row per channel.
    double sectionState[MAX_CHANNELS][2] = {};
    int32_t oversampling = 1;
    int32_t inputBufferPosition = 0;
    double preFilterState[MAX_CHANNELS] = {};
    double preFilterCoefficient = 0.0;
    double polyphaseTaps[MAX_OVERSAMPLING][WINDOW_TAPS] = {};
    std::unique_ptr<double[]> inputBuffers[MAX_CHANNELS];
    int32_t inputBufferLength = 0;
    double dryDelay[MAX_CHANNELS][LATENCY] = {};
    int32_t dryDelayPosition = 0;

    // The kernel reads gain, coefficients and mix only through this.
    FilterSettingsExchange settings;

    // The form of the sample loop: the fastest this processor runs; tests
    // and benchmarks may choose another (PLAIN is the sample-by-sample loop).
    FilterWetBlock::Form kernelForm = FilterWetBlock::fastestForm();
    // polyphaseTaps with every tap repeated across a vector, for the
    // vectorised forms; made with the interpolator.
    alignas(
        32) double broadcastTaps[MAX_OVERSAMPLING][WINDOW_TAPS][FilterWetBlock::TAP_COPIES] = {};
    // Scratch of the vectorised forms: the window of one pair of channels.
    alignas(32) double pairWindow[FilterWetBlock::WINDOW_DOUBLES] = {};
    // Scratch of the vectorised forms: the pair's inputs, 16 frames late.
    alignas(32) double pairDelayed[FilterWetBlock::DELAYED_DOUBLES] = {};
};

// The factory of the plug-in entry: a new filter, owned by the caller.
QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);
