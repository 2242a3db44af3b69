// SPDX-License-Identifier: ISC
#include "LV2HostUnits.h"

#include <cmath>

#include "QNPlugin.h"

LV2HostUnits::LV2HostUnits(QNPlugin& plugin_) : plugin(plugin_) {}

LV2HostUnits::~LV2HostUnits() = default;

int32_t LV2HostUnits::stepCount(int32_t index) {
    const int32_t steps = plugin.getEffect().getParameterStepCount(index);
    return steps >= 2 ? steps : 0;
}

LV2PortRange LV2HostUnits::range(int32_t index) {
    QNParameterInfo info;
    plugin.getParameterInfo(index, info);
    LV2PortRange range;
    range.minimum = toHost(index, 0.0f);
    range.maximum = toHost(index, 1.0f);
    range.defaultValue = toHost(index, info.defaultValue);
    range.toggled = info.isSwitch;
    range.integer = !range.toggled && stepCount(index) > 0;
    return range;
}

float LV2HostUnits::toHost(int32_t index, float normalised) {
    if (stepCount(index) == 0) return normalised;
    return static_cast<float>(plugin.getEffect().getParameterStepFromValue(index, normalised));
}

float LV2HostUnits::toNormalised(int32_t index, float hostValue) {
    QNEffect& effect = plugin.getEffect();
    const int32_t steps = stepCount(index);
    if (std::isnan(hostValue)) return effect.getParameterDefault(index);
    if (steps == 0) return hostValue < 0.0f ? 0.0f : (hostValue > 1.0f ? 1.0f : hostValue);
    // The nearest step; a switch is on from one half up.
    const float last = static_cast<float>(steps - 1);
    const float clamped = hostValue < 0.0f ? 0.0f : (hostValue > last ? last : hostValue);
    const int32_t step = static_cast<int32_t>(std::floor(clamped + 0.5f));
    return effect.getParameterFromStep(index, step);
}
