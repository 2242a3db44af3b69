// SPDX-License-Identifier: ISC
// A small effect for the editor tests: four continuous parameters with
// distinct defaults, one meter and one clip indicator whose readings the test
// sets, a value text per parameter, and a recorder of every callback.
#pragma once

#include <cstdint>
#include <vector>

#include "QNEffect.h"

struct RecordedCallback {
    int32_t code;
    int32_t index;
    float value;
    bool operator==(const RecordedCallback& o) const {
        return code == o.code && index == o.index && value == o.value;
    }
};

class TestEffect : public QNEffect {
public:
    static constexpr int32_t PARAMETERS = 4;
    static constexpr float DEFAULTS[PARAMETERS] = {0.2f, 0.4f, 0.6f, 0.8f};

    TestEffect();
    ~TestEffect() override;

    float getParameterDefault(int32_t index) override;
    float getParameterFromString(int32_t index, char* text) override;
    bool getParameterValueStringFromValue(int32_t index, char* text, int32_t length,
                                          float value) override;
    float getMeterLinear(int32_t index) override;
    bool getMeterValueStringFromValue(int32_t index, char* text, int32_t length,
                                      float value) override;
    int32_t getClip(int32_t index) override;
    void updateEffect(int32_t code, int32_t index) override;

    // Readings the test sets.
    float meterReading = 0.0f;
    int32_t clipState = 0;
    int32_t clipResets = 0;

    // Every callback the effect sent, in order. Like a host adapter, the
    // recorder applies automation to the parameter and passes begin, end,
    // touch and release to handleCallback.
    std::vector<RecordedCallback> callbacks;
    // The answer to a context click (true stops the clicked control).
    bool contextClickAnswer = false;
    // Idle requests arrive on every pass of a mouse loop; recorded only when asked.
    bool recordIdle = false;

    std::vector<RecordedCallback> callbacksWithCode(int32_t code) const;

private:
    static bool record(void* data, int32_t code, int32_t index, float value, void* payload,
                       int32_t size);
};
