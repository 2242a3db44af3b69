// SPDX-License-Identifier: ISC
#include "ClapParameters.h"

#include <cstring>

#include "QNPlugin.h"

namespace clapadapter {

using namespace clap;

namespace {

constexpr int32_t TEXT_LENGTH = 127;

// Truncates to capacity - 1 bytes and pads the rest with zeros, so the field ends in a zero
// whatever the length; a null text gives an empty field. Capacity must be at least 1, as 0 would
// wrap.
void copyText(char* field, size_t capacity, const char* text) {
    std::strncpy(field, text != nullptr ? text : "", capacity - 1);
    field[capacity - 1] = 0;
}

}  // namespace

ClapParameters::ClapParameters(QNPlugin& plugin_) : plugin(plugin_) {
    for (int32_t i = 0; i < plugin.getModelParameterCount(); ++i) {
        QNParameterInfo p;
        if (!plugin.getParameterInfo(i, p)) continue;
        const bool bypass = p.designation == QNParameterDesignation::BYPASS;
        // Zeroed first, so info fields not set below reach the host as 0 or null.
        Entry e{};
        e.target = i;
        // As VST3 numbers them; CLAP_INVALID_ID cannot come out of the mask.
        e.info.id = bypass ? BYPASS_PARAMETER_ID : static_cast<clap_id>(p.id) & 0x7FFFFFFFu;
        e.info.flags = (p.automatable ? CLAP_PARAM_IS_AUTOMATABLE : 0u) |
                       (p.stepCount >= 2 ? CLAP_PARAM_IS_STEPPED : 0u) |
                       (bypass ? CLAP_PARAM_IS_BYPASS : 0u);
        copyText(e.info.name, sizeof e.info.name, p.name);
        copyText(e.info.module, sizeof e.info.module, "");
        e.info.min_value = p.plainMinimum;
        e.info.max_value = p.plainMaximum;
        e.info.default_value = p.plainDefault;
        entries.push_back(e);
    }
}

// UNKNOWN (-1) fails here, so a targetOf result can go straight to idOf, applyPlain, valueToText
// or textToValue without a check by the caller.
bool ClapParameters::known(int32_t target) const {
    return target >= 0 && target < static_cast<int32_t>(entries.size());
}

bool ClapParameters::describe(uint32_t position, clap_param_info& info) const {
    if (position >= count()) return false;
    info = entries[position].info;
    return true;
}

int32_t ClapParameters::targetOf(clap_id id) const {
    for (const Entry& e : entries)
        if (e.info.id == id) return e.target;
    return UNKNOWN;
}

clap_id ClapParameters::idOf(int32_t target) const {
    return known(target) ? entries[static_cast<size_t>(target)].info.id : CLAP_INVALID_ID;
}

double ClapParameters::toPlain(int32_t target, float normalised) const {
    return plugin.toPlain(target, normalised);
}

double ClapParameters::currentPlain(int32_t target) const {
    return plugin.toPlain(target, plugin.getValue(target));
}

// The model is set in normalised values, so the plain one is converted first; an unknown target is
// ignored.
void ClapParameters::applyPlain(int32_t target, double plain) {
    if (known(target)) plugin.setValue(target, plugin.toNormalised(target, plain));
}

bool ClapParameters::valueToText(int32_t target, double plain, char* text,
                                 uint32_t capacity) const {
    if (text == nullptr || capacity == 0 || !known(target)) return false;
    // One zeroed byte beyond TEXT_LENGTH keeps words terminated even when 127 characters fill it.
    // Going through this buffer leaves text untouched on failure and cuts it to fit on success: a
    // capacity of 8 keeps 7 characters.
    char words[TEXT_LENGTH + 1] = {};
    if (!plugin.getValueTextWithUnit(target, plugin.toNormalised(target, plain), words,
                                     TEXT_LENGTH))
        return false;
    copyText(text, capacity, words);
    return true;
}

bool ClapParameters::textToValue(int32_t target, const char* text, double& plain) const {
    float normalised = 0.0f;
    // Each failure returns before plain is written, so the caller's value stands.
    if (text == nullptr || !known(target) || !plugin.readValueText(target, text, &normalised))
        return false;
    plain = plugin.toPlain(target, normalised);
    return true;
}

}  // namespace clapadapter
