// SPDX-License-Identifier: ISC
#include "Vst3Parameters.h"

#include "Vst3Text.h"

namespace vst3adapter {

using namespace vst3;

// Builds a table once, in the constructor, that ties list positions, ParamIDs and targets
// together; the const lookups then index or search it. A parameter with n >= 2 values gets
// stepCount n - 1, so 3 values give 2, and others get 0 for continuous. Parameters the plug-in
// does not describe are skipped, so a position need not equal an effect index. The preset entry
// comes last, if there are presets.
Vst3Parameters::Vst3Parameters(QNPlugin& plugin) {
    for (int32_t i = 0; i < plugin.getModelParameterCount(); ++i) {
        QNParameterInfo p;
        if (!plugin.getParameterInfo(i, p)) continue;
        const bool bypass = p.designation == QNParameterDesignation::BYPASS;
        Entry e{};
        // IDs live in 0..0x7FFFFFFF.
        e.id = bypass ? BYPASS_PARAMETER_ID : static_cast<ParamID>(p.id) & 0x7FFFFFFFu;
        e.target = bypass ? BYPASS : p.index;
        e.info.id = e.id;
        copyToUtf16(e.info.title, 128, p.name);
        copyToUtf16(e.info.shortTitle, 128, p.shortName);
        copyToUtf16(e.info.units, 128, p.unit);
        e.info.stepCount = p.stepCount >= 2 ? p.stepCount - 1 : 0;
        e.info.defaultNormalizedValue = p.defaultValue;
        e.info.unitId = kRootUnitId;
        e.info.flags = (p.automatable ? kCanAutomate : 0) | (p.stepCount >= 2 ? kIsList : 0) |
                       (bypass ? kIsBypass : 0);
        entries.push_back(e);
    }
    if (plugin.getPresetCount() > 0) {
        Entry e{};
        e.id = PROGRAM_PARAMETER_ID;
        e.target = PROGRAM;
        e.info.id = e.id;
        copyToUtf16(e.info.title, 128, "Preset");
        copyToUtf16(e.info.shortTitle, 128, "Preset");
        copyToUtf16(e.info.units, 128, "");
        // Eight presets give 7, so preset n has the normalized value n / 7; a single preset gives
        // 0.
        e.info.stepCount = plugin.getPresetCount() - 1;
        e.info.defaultNormalizedValue = 0.0;
        e.info.unitId = kRootUnitId;
        e.info.flags = kCanAutomate | kIsList | kIsProgramChange;
        entries.push_back(e);
    }
}

int32_t Vst3Parameters::targetAt(int32_t position) const {
    if (position < 0 || position >= count()) return UNKNOWN;
    return entries[static_cast<size_t>(position)].target;
}

int32_t Vst3Parameters::targetOf(ParamID id) const {
    for (const Entry& e : entries)
        if (e.id == id) return e.target;
    return UNKNOWN;
}

// BYPASS and PROGRAM work here too, as they are stored as targets.
ParamID Vst3Parameters::idOf(int32_t effectIndex) const {
    for (const Entry& e : entries)
        if (e.target == effectIndex) return e.id;
    return kNoParamId;
}

bool Vst3Parameters::describe(int32_t position, ParameterInfo& info) const {
    if (position < 0 || position >= count()) return false;
    info = entries[static_cast<size_t>(position)].info;
    return true;
}

int32_t Vst3Parameters::stepsOf(int32_t target) const {
    // Undoes the constructor's subtraction: stepCount 4 gives 5 steps, and 0 gives 1.
    for (const Entry& e : entries)
        if (e.target == target) return e.info.stepCount + 1 > 1 ? e.info.stepCount + 1 : 1;
    return 1;
}

}  // namespace vst3adapter
