// SPDX-License-Identifier: ISC
#include "TestEffect.h"

#include <cstdio>
#include <cstdlib>

// Before C++17 an array indexed at run time needs this one definition outside the class, or the
// link fails.
constexpr float TestEffect::DEFAULTS[];

TestEffect::TestEffect() : QNEffect(0, 2, 1, PARAMETERS, 1, 1) {
    init();
    setCallback(this, &TestEffect::record);
}

TestEffect::~TestEffect() {
    deinit();
}

float TestEffect::getParameterDefault(int32_t index) {
    return isParameterIndex(index) ? DEFAULTS[index] : 0.0f;
}

float TestEffect::getParameterFromString(int32_t, char* text) {
    return std::strtof(text, nullptr);
}

bool TestEffect::getParameterValueStringFromValue(int32_t, char* text, int32_t length,
                                                  float value) {
    // The length counts characters without the terminator, so the caller's buffer must hold length
    // + 1 bytes.
    std::snprintf(text, static_cast<size_t>(length) + 1, "%.3f", value);
    return true;
}

float TestEffect::getMeterLinear(int32_t index) {
    return index == 0 ? meterReading : 0.0f;
}

bool TestEffect::getMeterValueStringFromValue(int32_t, char* text, int32_t length, float value) {
    std::snprintf(text, static_cast<size_t>(length) + 1, "m%.2f", value);
    return true;
}

int32_t TestEffect::getClip(int32_t index) {
    return index == 0 ? clipState : 0;
}

void TestEffect::updateEffect(int32_t code, int32_t) {
    if (code == UPDATE_RESET_CLIPS) {
        clipState = 0;
        ++clipResets;
    }
}

std::vector<RecordedCallback> TestEffect::callbacksWithCode(int32_t code) const {
    std::vector<RecordedCallback> found;
    for (const RecordedCallback& c : callbacks) {
        if (c.code == code) found.push_back(c);
    }
    return found;
}

bool TestEffect::record(void* data, int32_t code, int32_t index, float value, void*, int32_t) {
    TestEffect* effect = static_cast<TestEffect*>(data);
    if (code != CALLBACK_IDLE || effect->recordIdle) {
        effect->callbacks.push_back({code, index, value});
    }
    switch (code) {
    case CALLBACK_AUTOMATE:
        // As a host adapter does: the change reaches the effect's parameter.
        effect->setParameter(index, value, false, true);
        return true;
    case CALLBACK_CONTEXT_CLICK:
        return effect->contextClickAnswer;
    case CALLBACK_IDLE:
        return false;
    default:
        return effect->handleCallback(code, index, value, nullptr, 0);
    }
}
