// SPDX-License-Identifier: ISC
// The parameter model: reading, setting with step snapping and clamping,
// pushing changes to the concrete effect, IDs and undo grouping of edits.
#include <cmath>

#include "QNEffect.h"

namespace {

// Edits on one continuous parameter closer together than this share an undo step.
constexpr uint32_t EDIT_GROUP_MILLISECONDS = 1000;

// Limits of float values that convert to a 32-bit integer without overflow.
constexpr float INT32_LOWEST_AS_FLOAT = -2147483648.0f;
constexpr float INT32_PAST_HIGHEST_AS_FLOAT = 2147483648.0f;

bool truncatesIntoInt32(float value) {
    return value >= INT32_LOWEST_AS_FLOAT && value < INT32_PAST_HIGHEST_AS_FLOAT;
}

float clampUnit(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

}  // namespace

int32_t QNEffect::rowOf(int32_t index) {
    return (getParameterFlags(index) & PARAMETER_GLOBAL) != 0 ? 0 : bankInUse();
}

int32_t QNEffect::getParameterCount() {
    return parameterCount;
}

float QNEffect::getParameter(int32_t index) {
    if (!isParameterIndex(index) || !initialized) return 0.0f;
    return tableValue(rowOf(index), index);
}

int32_t QNEffect::getParameterID(int32_t index) {
    return index;
}

int32_t QNEffect::getParameterIndexFromID(int32_t id) {
    const auto found = parameterIndexByID.find(id);
    return found == parameterIndexByID.end() ? -1 : found->second;
}

float QNEffect::getParameterDefault(int32_t) {
    return 0.0f;
}

float QNEffect::getParameterDefaultFromBank(int32_t index, int32_t) {
    return getParameterDefault(index);
}

int32_t QNEffect::getParameterFlags(int32_t) {
    return 0;
}

int32_t QNEffect::getParameterStepCount(int32_t) {
    return 1;
}

int32_t QNEffect::getParameterStep(int32_t index) {
    return getParameterStepFromValue(index, getParameter(index));
}

int32_t QNEffect::getParameterStepFromValue(int32_t index, float value) {
    const int32_t steps = getParameterStepCount(index);
    if (steps <= 1) return 0;
    const float nearest = static_cast<float>(steps - 1) * value + 0.5f;
    // NaN and anything below 0 give the first step, anything past the last the last.
    if (!(nearest >= 0.0f)) return 0;
    if (!truncatesIntoInt32(nearest)) return steps - 1;
    const int32_t step = static_cast<int32_t>(nearest);
    return step >= steps ? steps - 1 : step;
}

float QNEffect::getParameterFromStep(int32_t index, int32_t step) {
    const int32_t steps = getParameterStepCount(index);
    if (steps <= 1 || step < 0 || step >= steps) return getParameter(index);
    const float value = static_cast<float>(step) / static_cast<float>(steps - 1);
    return clampUnit(value);
}

float QNEffect::getParameterFromString(int32_t index, char*) {
    return getParameter(index);
}

void QNEffect::setParameter(int32_t index, float value, bool notify, bool) {
    const int32_t steps = getParameterStepCount(index);
    float v = value;
    if (!std::isfinite(value)) {
        // NaN would slip past both clamps; a non-finite value keeps what is stored.
        v = getParameter(index);
    } else if (steps > 1) {
        const float nearest = static_cast<float>(steps - 1) * value + 0.5f;
        // A nearest step beyond the 32-bit range is out of range like any other.
        v = truncatesIntoInt32(nearest) ? getParameterFromStep(index, static_cast<int32_t>(nearest))
                                        : getParameter(index);
    }
    v = clampUnit(v);
    if (isParameterIndex(index) && initialized) setTableValue(rowOf(index), index, v);
    updateParameter(index);
    if (notify && isParameterIndex(index)) {
        sendCallback(CALLBACK_PARAMETER_CHANGED, index, v, nullptr, 0);
    }
    updateEditor();
}

void QNEffect::updateParameter(int32_t index) {
    const float value = getParameter(index);
    if (isParameterIndex(index) && initialized) {
        const float previous = tableValue(lastAppliedRow(), index);
        setTableValue(lastAppliedRow(), index, value);
        if (previous == value) return;
    }
    updateEffect(UPDATE_PARAMETER, index);
}

void QNEffect::touchParameter(int32_t index) {
    updateEffect(UPDATE_TOUCH, index);
}

void QNEffect::releaseParameter(int32_t index) {
    updateEffect(UPDATE_RELEASE, index);
}

void QNEffect::beginEdit(int32_t index) {
    const uint32_t now = qn_ticks();
    const bool sameGesture = now - lastEditTime <= EDIT_GROUP_MILLISECONDS &&
                             index == lastEditedParameter && getParameterStepCount(index) <= 1;
    if (!sameGesture) rememberState();
    lastEditedParameter = index;
    lastEditTime = now;
}

void QNEffect::endEdit(int32_t) {}
