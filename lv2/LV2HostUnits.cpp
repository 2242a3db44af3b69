// SPDX-License-Identifier: ISC
#include "LV2HostUnits.h"

#include <cmath>

#include "QNPlugin.h"

// Converts between the core's normalised values and those on the control ports. The bypass is
// inverted here, before the core is asked; other parameters use the core's own conversion. The
// plug-in is held by reference and must outlive this object.
LV2HostUnits::LV2HostUnits(QNPlugin& plugin_) : plugin(plugin_) {}

std::unique_ptr<LV2HostUnits> createLV2HostUnits(QNPlugin& plugin) {
    return std::make_unique<LV2HostUnits>(plugin);
}

LV2PortRange LV2HostUnits::range(int32_t index) {
    QNParameterInfo info;
    plugin.getParameterInfo(index, info);
    LV2PortRange range;
    range.minimum = static_cast<float>(info.plainMinimum);
    range.maximum = static_cast<float>(info.plainMaximum);
    // Through toHost, so a bypass that is off by default (0) gives an enabled port of 1.
    range.defaultValue = toHost(index, info.defaultValue);
    range.toggled = info.isSwitch;
    range.integer = !range.toggled && info.stepCount >= 2;
    range.logarithmic = info.scale == QNParameterScale::LOGARITHMIC;
    return range;
}

float LV2HostUnits::toHost(int32_t index, float normalised) {
    if (index == plugin.getBypassIndex()) return normalised >= 0.5f ? 0.0f : 1.0f;
    return static_cast<float>(plugin.toPlain(index, normalised));
}

float LV2HostUnits::toNormalised(int32_t index, float hostValue) {
    if (index == plugin.getBypassIndex()) return hostValue >= 0.5f ? 0.0f : 1.0f;
    // Infinities go straight to the range's ends.
    if (std::isinf(hostValue)) return hostValue < 0.0f ? 0.0f : 1.0f;
    return plugin.toNormalised(index, static_cast<double>(hostValue));
}
