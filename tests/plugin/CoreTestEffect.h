// SPDX-License-Identifier: ISC
// A small effect for the plug-in core's tests: accepted channel pairs, flags
// and categories as given, a record of the calls the core makes, and a
// processing entry that copies input to output and notes each call. Plus a
// host that records what the core sends back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QNPlugin.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

inline unsigned int currentFloatMode() {
#if defined(__SSE__) || defined(__x86_64__)
    return _mm_getcsr();
#else
    return 0;
#endif
}

// Accepted pairs up to two channels: bit 0 (1,1), 1 (1,2), 2 (2,1), 3 (2,2);
// ALL_PAIRS accepts equal counts from 1 to 8 as the base does.
constexpr int32_t ALL_PAIRS = -1;

struct ProcessCall {
    int32_t frames;
    const void* firstInput;
    const void* firstOutput;
    unsigned int floatMode;
};

class CoreTestEffect : public QNEffect {
public:
    explicit CoreTestEffect(int32_t pairs = ALL_PAIRS, int32_t flags = EFFECT_DOUBLE_PROCESSING,
                            int32_t categories = 0)
        : QNEffect(PLUGIN_TYPE_EFFECT, CHANNEL_MODE_NEGOTIATED, 1, 3, 0, 0), pairs(pairs),
          flags(flags), categories(categories) {
        init();
    }

    int32_t getFlags() override { return flags; }
    int32_t getCategories() override { return categories; }
    bool checkChannelConfig(int32_t inputs, int32_t outputs) override {
        if (pairs == ALL_PAIRS) return QNEffect::checkChannelConfig(inputs, outputs);
        if (inputs < 1 || inputs > 2 || outputs < 1 || outputs > 2) return false;
        return ((pairs >> ((inputs - 1) * 2 + (outputs - 1))) & 1) != 0;
    }
    bool setChannelConfig(int32_t inputs, int32_t outputs) override {
        calls.push_back("setChannelConfig " + std::to_string(inputs) + " " +
                        std::to_string(outputs));
        return QNEffect::setChannelConfig(inputs, outputs);
    }
    void setParameter(int32_t index, float value, bool notify, bool fromHost) override {
        calls.push_back("setParameter " + std::to_string(index) + " " + std::to_string(value) +
                        (notify ? " notify" : "") + (fromHost ? " fromHost" : ""));
        QNEffect::setParameter(index, value, notify, fromHost);
    }
    void beginEdit(int32_t index) override {
        calls.push_back("effect beginEdit " + std::to_string(index));
    }
    void endEdit(int32_t index) override {
        calls.push_back("effect endEdit " + std::to_string(index));
    }
    bool handleCallback(int32_t code, int32_t index, float value, void* data,
                        int32_t dataSize) override {
        calls.push_back("effect handleCallback " + std::to_string(code));
        return QNEffect::handleCallback(code, index, value, data, dataSize);
    }

    void processFloat(float** inputs, float** outputs, int32_t frames) override {
        run(inputs, outputs, frames);
    }
    void processDouble(double** inputs, double** outputs, int32_t frames) override {
        run(inputs, outputs, frames);
    }

    std::vector<ProcessCall> processed;
    std::vector<std::string> calls;

private:
    template <typename Sample>
    void run(Sample** inputs, Sample** outputs, int32_t frames) {
        processed.push_back(ProcessCall{frames, inputs[0], outputs[0], currentFloatMode()});
        for (int32_t c = 0; c < getOutputCount(); ++c)
            for (int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c % getInputCount()][i];
    }

    int32_t pairs;
    int32_t flags;
    int32_t categories;
};

// The host side: records, in one list shared with the effect, what reaches it.
class RecordingHost : public QNPluginHost {
public:
    explicit RecordingHost(std::vector<std::string>& calls, bool answer = true)
        : calls(calls), answer(answer) {}
    void parameterAutomated(int32_t index, float value) override {
        calls.push_back("host automated " + std::to_string(index) + " " + std::to_string(value));
    }
    bool beginParameterEdit(int32_t index) override {
        calls.push_back("host beginEdit " + std::to_string(index));
        return answer;
    }
    bool endParameterEdit(int32_t index) override {
        calls.push_back("host endEdit " + std::to_string(index));
        return answer;
    }
    void requestIdle() override { calls.push_back("host idle"); }

private:
    std::vector<std::string>& calls;
    bool answer;
};

// An identity of the tests' own, unlike the filter's in every field.
inline const QNPluginIdentity& testIdentity() {
    static const QNPluginIdentity IDENTITY = {
        "core test effect",
        "vodrin tests",
        "vodrin tests core test effect",
        3,
        "0.0.3",
        qn_fourCC('C', 'o', 'r', 'e'),
        "urn:vodrin:tests:core-test-effect",
        {'v', 'o', 'd', 'r', 'i', 'n', ' ', 't', 'e', 's', 't', 's', ' ', 'c', 'o', 'r'},
        PLUGIN_TYPE_EFFECT,
        CHANNEL_MODE_NEGOTIATED,
    };
    return IDENTITY;
}

// A plug-in around a new test effect; effect points at it.
struct CorePlugin {
    explicit CorePlugin(int32_t pairs = ALL_PAIRS, int32_t flags = EFFECT_DOUBLE_PROCESSING,
                        int32_t categories = 0)
        : effect(new CoreTestEffect(pairs, flags, categories)), host(effect->calls),
          plugin(std::unique_ptr<QNEffect>(effect), testIdentity(), &host) {
        effect->calls.clear();
    }
    CoreTestEffect* effect;
    RecordingHost host;
    QNPlugin plugin;
};
