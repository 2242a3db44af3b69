// SPDX-License-Identifier: ISC
#include "ClapParameters.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LV2HostUnits.h"
#include "QNPlugin.h"

namespace clapadapter {

using namespace clap;

namespace {

constexpr int32_t TEXT_LENGTH = 127;

void copyText(char* field, size_t capacity, const char* text) {
    std::strncpy(field, text != nullptr ? text : "", capacity - 1);
    field[capacity - 1] = 0;
}

std::string trimmed(const char* text) {
    std::string s(text);
    size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
    size_t last = s.size();
    while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
    return s.substr(first, last - first);
}

}  // namespace

ClapParameters::ClapParameters(QNPlugin& plugin_)
    : plugin(plugin_), units(createLV2HostUnits(plugin_)) {
    for (int32_t i = 0; i < plugin.getParameterCount(); ++i) {
        QNParameterInfo p;
        if (!plugin.getParameterInfo(i, p)) continue;
        const LV2PortRange range = units->range(i);
        Entry e{};
        e.target = i;
        // As VST3 numbers them; CLAP_INVALID_ID cannot come out of the mask.
        e.info.id = static_cast<clap_id>(p.id) & 0x7FFFFFFFu;
        e.info.flags = (p.automatable ? CLAP_PARAM_IS_AUTOMATABLE : 0u) |
                       (range.toggled || range.integer ? CLAP_PARAM_IS_STEPPED : 0u);
        copyText(e.info.name, sizeof e.info.name, p.name);
        copyText(e.info.module, sizeof e.info.module, "");
        e.info.min_value = range.minimum;
        e.info.max_value = range.maximum;
        e.info.default_value = range.defaultValue;
        entries.push_back(e);
    }
    if (plugin.hasSoftBypass()) {
        Entry e{};
        e.target = BYPASS;
        e.info.id = BYPASS_PARAMETER_ID;
        e.info.flags = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS;
        copyText(e.info.name, sizeof e.info.name, "Bypass");
        copyText(e.info.module, sizeof e.info.module, "");
        e.info.min_value = 0.0;
        e.info.max_value = 1.0;
        e.info.default_value = 0.0;
        entries.push_back(e);
    }
}

ClapParameters::~ClapParameters() = default;

const ClapParameters::Entry* ClapParameters::find(int32_t target) const {
    for (const Entry& e : entries)
        if (e.target == target) return &e;
    return nullptr;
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
    const Entry* e = find(target);
    return e != nullptr ? e->info.id : CLAP_INVALID_ID;
}

double ClapParameters::toPlain(int32_t target, float normalised) const {
    if (target == BYPASS) return normalised >= 0.5f ? 1.0 : 0.0;
    return units->toHost(target, normalised);
}

float ClapParameters::toNormalised(int32_t target, double plain) const {
    if (target == BYPASS) return plain >= 0.5 ? 1.0f : 0.0f;
    // Doubles beyond a float's range meet the same clamp as the ends.
    if (std::isnan(plain)) return units->toNormalised(target, NAN);
    const double limited = plain > 3.0e38 ? 3.0e38 : (plain < -3.0e38 ? -3.0e38 : plain);
    return units->toNormalised(target, static_cast<float>(limited));
}

double ClapParameters::currentPlain(int32_t target) const {
    if (target == BYPASS) return plugin.getBypass() ? 1.0 : 0.0;
    return toPlain(target, plugin.getParameter(target));
}

void ClapParameters::applyPlain(int32_t target, double plain) {
    if (target == BYPASS) {
        if (!std::isnan(plain)) plugin.setBypass(plain >= 0.5);
        return;
    }
    if (target < 0 || target >= plugin.getParameterCount()) return;
    plugin.setParameter(target, toNormalised(target, plain));
}

bool ClapParameters::valueToText(int32_t target, double plain, char* text,
                                 uint32_t capacity) const {
    if (text == nullptr || capacity == 0 || find(target) == nullptr) return false;
    char words[TEXT_LENGTH + 1] = {};
    if (target == BYPASS) {
        std::strcpy(words, plain >= 0.5 ? "On" : "Off");
    } else {
        QNEffect& effect = plugin.getEffect();
        const float value = toNormalised(target, plain);
        if (!effect.getParameterValueUnitStringFromValue(target, words, TEXT_LENGTH, value)) {
            // The effect words the value in force only.
            if (plugin.getParameter(target) != value) return false;
            effect.getParameterValueUnitString(target, words, TEXT_LENGTH);
        }
    }
    copyText(text, capacity, words);
    return true;
}

bool ClapParameters::textToValue(int32_t target, const char* text, double& plain) const {
    const Entry* entry = find(target);
    if (text == nullptr || entry == nullptr) return false;
    const std::string wanted = trimmed(text);
    if ((entry->info.flags & CLAP_PARAM_IS_STEPPED) != 0) {
        const int32_t last = static_cast<int32_t>(entry->info.max_value - entry->info.min_value);
        for (int32_t s = 0; s <= last; ++s) {
            const double candidate = entry->info.min_value + s;
            char words[TEXT_LENGTH + 1] = {};
            if (valueToText(target, candidate, words, sizeof words) && wanted == trimmed(words)) {
                plain = candidate;
                return true;
            }
        }
    }
    // A number in the plain unit, the unit's name allowed after it.
    const char* start = wanted.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number)) return false;
    const std::string rest = trimmed(end);
    char unit[QNParameterInfo::UNIT_LENGTH + 1] = {};
    if (target != BYPASS) plugin.getParameterUnit(target, unit, QNParameterInfo::UNIT_LENGTH);
    if (!rest.empty() && rest != trimmed(unit)) return false;
    const double low = entry->info.min_value;
    const double high = entry->info.max_value;
    plain = number < low ? low : (number > high ? high : number);
    return true;
}

}  // namespace clapadapter
