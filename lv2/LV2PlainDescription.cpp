// SPDX-License-Identifier: ISC
// The LV2 description of an effect that gives none of its own: parameters in
// the plain host units of LV2HostUnits, no factory presets.
#include "LV2HostUnits.h"
#include "LV2Turtle.h"

std::unique_ptr<LV2HostUnits> createLV2HostUnits(QNPlugin& plugin) {
    return std::make_unique<LV2HostUnits>(plugin);
}

std::vector<LV2PresetDescription> lv2FactoryPresets() {
    return {};
}
