#include "LV2HostUnits.h"

#include <cmath>

#include "QNEffect.h"

LV2HostUnits::LV2HostUnits(QNEffect& effect_) : effect(effect_) {}

LV2HostUnits::~LV2HostUnits() = default;

bool LV2HostUnits::isSwitch(int32_t index) {
    return effect.getParameterStepCount(index) == 2 &&
           (effect.getParameterFlags(index) & PARAMETER_NOT_SWITCH) == 0;
}

int32_t LV2HostUnits::stepCount(int32_t index) {
    const int32_t steps = effect.getParameterStepCount(index);
    return steps >= 2 ? steps : 0;
}

LV2PortRange LV2HostUnits::range(int32_t index) {
    LV2PortRange range;
    range.minimum = toHost(index, 0.0f);
    range.maximum = toHost(index, 1.0f);
    range.defaultValue = toHost(index, effect.getParameterDefault(index));
    range.toggled = isSwitch(index);
    range.integer = !range.toggled && stepCount(index) > 0;
    return range;
}

float LV2HostUnits::toHost(int32_t index, float normalised) {
    const int32_t steps = stepCount(index);
    if (steps == 0) return normalised;
    return static_cast<float>(effect.getParameterStepFromValue(index, normalised));
}

float LV2HostUnits::toNormalised(int32_t index, float hostValue) {
    const int32_t steps = stepCount(index);
    if (std::isnan(hostValue)) return effect.getParameterDefault(index);
    if (steps == 0) return hostValue < 0.0f ? 0.0f : (hostValue > 1.0f ? 1.0f : hostValue);
    // The nearest step; a switch is on from one half up.
    const float last = static_cast<float>(steps - 1);
    const float clamped = hostValue < 0.0f ? 0.0f : (hostValue > last ? last : hostValue);
    const int32_t step = static_cast<int32_t>(std::floor(clamped + 0.5f));
    return effect.getParameterFromStep(index, step);
}
