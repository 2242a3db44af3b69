// SPDX-License-Identifier: ISC
// The core's parameter model as VST3 lists it: each with a stable ParamID
// (the effect's own four-character ID), in the effect's index order (as the
// other formats number them), followed by the model's bypass when the effect
// can be bypassed, and by a program-change parameter over the factory presets
// when the effect has any. Processor and controller build the same table from
// their own plug-in, so both sides agree on every ID.
#pragma once

#include <cstdint>
#include <vector>

#include "QNPlugin.h"
#include "Vst3Controller.h"

namespace vst3adapter {

// The bypass parameter's ID: "byps", outside every four-character code an
// effect parameter uses here.
constexpr vst3::ParamID BYPASS_PARAMETER_ID = 0x62797073u;
// The factory-preset parameter's ID: "prgm". Setting it loads a preset.
constexpr vst3::ParamID PROGRAM_PARAMETER_ID = 0x7072676Du;
// The program list of the factory presets, on the root unit.
constexpr vst3::ProgramListID FACTORY_PROGRAM_LIST_ID = 1;
// Text lengths for String128 fields, terminator not counted.
constexpr int32_t PARAMETER_TEXT_LENGTH = 127;

class Vst3Parameters {
public:
    // A parameter of the list: the effect's index, or BYPASS for the bypass
    // (QNPlugin::getBypassIndex in the model).
    static constexpr int32_t BYPASS = -1;
    static constexpr int32_t UNKNOWN = -2;
    // The program-change parameter of the factory presets.
    static constexpr int32_t PROGRAM = -3;

    explicit Vst3Parameters(QNPlugin& plugin);

    int32_t count() const { return static_cast<int32_t>(entries.size()); }
    // The effect index of a list position or of an ID (BYPASS, or UNKNOWN).
    int32_t targetAt(int32_t position) const;
    int32_t targetOf(vst3::ParamID id) const;
    vst3::ParamID idOf(int32_t effectIndex) const;
    // The description of a list position; false when there is none.
    bool describe(int32_t position, vst3::ParameterInfo& info) const;
    // Steps of a target (1 continuous, n >= 2 stepped, 2 for the bypass).
    int32_t stepsOf(int32_t target) const;

private:
    struct Entry {
        vst3::ParamID id;
        int32_t target;
        vst3::ParameterInfo info;
    };
    std::vector<Entry> entries;
};

}  // namespace vst3adapter
