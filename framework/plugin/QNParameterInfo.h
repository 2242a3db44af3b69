// SPDX-License-Identifier: ISC
// One parameter as the plug-in core describes it to a format: names, plain
// range and unit, the normalised default and steps, switch, automation and
// designation, and its place in the generic layout (the order a host's own
// editor shows). The bypass, when the effect has one, is described the same
// way after the effect's parameters (QNPlugin::getBypassIndex).
#pragma once

#include <cstdint>

#include "QNParameterModel.h"

struct QNParameterInfo {
    // Longest text lengths kept, terminator not counted.
    static constexpr int32_t NAME_LENGTH = 63;
    static constexpr int32_t SHORT_NAME_LENGTH = 6;
    static constexpr int32_t UNIT_LENGTH = 63;
    static constexpr int32_t SYMBOL_LENGTH = 63;

    int32_t index = -1;
    int32_t id = 0;                              // the effect's parameter ID
    char name[NAME_LENGTH + 1] = {};             // first name variant within 63 characters
    char shortName[SHORT_NAME_LENGTH + 1] = {};  // first variant within 6 characters
    char symbol[SYMBOL_LENGTH + 1] = {};         // stable machine name ("eq_gain")
    char unit[UNIT_LENGTH + 1] = {};             // the plain value's unit, or empty
    float defaultValue = 0.0f;                   // normalised 0..1
    // 1 for a continuous parameter; n >= 2 allows only k / (n - 1).
    int32_t stepCount = 1;
    int32_t flags = 0;        // the effect's PARAMETER_ flags
    bool isSwitch = false;    // two steps and not PARAMETER_NOT_SWITCH
    bool automatable = true;  // not PARAMETER_NOT_AUTOMATABLE
    // Position in the generic layout, or -1 when the layout does not list it.
    int32_t displayIndex = -1;
    // The plain range: at normalised 0, at 1, and the default.
    double plainMinimum = 0.0;
    double plainMaximum = 1.0;
    double plainDefault = 0.0;
    QNParameterScale scale = QNParameterScale::LINEAR;
    QNParameterDesignation designation = QNParameterDesignation::NONE;
};
