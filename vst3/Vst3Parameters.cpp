// SPDX-License-Identifier: ISC
#include "Vst3Parameters.h"

#include "Vst3Text.h"

namespace vst3adapter {

using namespace vst3;

Vst3Parameters::Vst3Parameters(QNPlugin& plugin) {
    std::vector<QNParameterInfo> infos;
    for (int32_t i = 0; i < plugin.getParameterCount(); ++i) {
        QNParameterInfo info;
        if (plugin.getParameterInfo(i, info)) infos.push_back(info);
    }
    for (const QNParameterInfo& p : infos) {
        Entry e{};
        // IDs live in 0..0x7FFFFFFF.
        e.id = static_cast<ParamID>(p.id) & 0x7FFFFFFFu;
        e.target = p.index;
        e.info.id = e.id;
        copyToUtf16(e.info.title, 128, p.name);
        copyToUtf16(e.info.shortTitle, 128, p.shortName);
        copyToUtf16(e.info.units, 128, p.unit);
        e.info.stepCount = p.stepCount >= 2 ? p.stepCount - 1 : 0;
        e.info.defaultNormalizedValue = p.defaultValue;
        e.info.unitId = kRootUnitId;
        e.info.flags = (p.automatable ? kCanAutomate : 0) | (p.stepCount >= 2 ? kIsList : 0);
        entries.push_back(e);
    }
    if (plugin.hasSoftBypass()) {
        Entry e{};
        e.id = BYPASS_PARAMETER_ID;
        e.target = BYPASS;
        e.info.id = e.id;
        copyToUtf16(e.info.title, 128, "Bypass");
        copyToUtf16(e.info.shortTitle, 128, "Bypass");
        copyToUtf16(e.info.units, 128, "");
        e.info.stepCount = 1;
        e.info.defaultNormalizedValue = 0.0;
        e.info.unitId = kRootUnitId;
        e.info.flags = kCanAutomate | kIsList | kIsBypass;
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
    for (const Entry& e : entries)
        if (e.target == target) return e.info.stepCount + 1 > 1 ? e.info.stepCount + 1 : 1;
    return 1;
}

}  // namespace vst3adapter
