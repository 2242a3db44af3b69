// SPDX-License-Identifier: ISC
// The effect's parameters as CLAP lists them: in the effect's index order,
// each with a stable ID (the effect's own four-character ID, as VST3 has it),
// plain values in the units a host's own controls show (the same ranges as
// the LV2 ports: "EQ Gain" in dB, "EQ Freq" in Hz, switches 0 or 1), then the
// bypass parameter when the effect can be bypassed. Conversions take any
// double a host sends (out of range, infinite, NaN) and answer a value the
// effect accepts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Clap.h"

class QNPlugin;
class LV2HostUnits;

namespace clapadapter {

// The bypass parameter's ID: "byps", as in the VST3 build.
constexpr clap::clap_id BYPASS_PARAMETER_ID = 0x62797073u;

class ClapParameters {
public:
    // A parameter's target: the effect's index, or BYPASS.
    static constexpr int32_t BYPASS = -1;
    static constexpr int32_t UNKNOWN = -2;

    // Throws std::bad_alloc.
    explicit ClapParameters(QNPlugin& plugin);
    ~ClapParameters();

    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
    bool describe(uint32_t position, clap::clap_param_info& info) const;
    // The target of an ID (UNKNOWN for none); the ID of an effect index.
    int32_t targetOf(clap::clap_id id) const;
    clap::clap_id idOf(int32_t target) const;

    // Plain value of a target's normalised value, and back (clamped, NaN
    // gives the default).
    double toPlain(int32_t target, float normalised) const;
    float toNormalised(int32_t target, double plain) const;

    // The value in force, plain.
    double currentPlain(int32_t target) const;
    // Applies a plain value from the host (no callback back to the host).
    void applyPlain(int32_t target, double plain);

    // The text of a plain value with its unit; false when the effect cannot
    // word that value.
    bool valueToText(int32_t target, double plain, char* text, uint32_t capacity) const;
    // A plain value from its text: a stepped parameter by the texts of its
    // steps, a continuous one by a number in its plain unit (the unit may follow).
    bool textToValue(int32_t target, const char* text, double& plain) const;

private:
    struct Entry {
        int32_t target;
        clap::clap_param_info info;
    };
    const Entry* find(int32_t target) const;

    QNPlugin& plugin;
    std::unique_ptr<LV2HostUnits> units;
    std::vector<Entry> entries;
};

}  // namespace clapadapter
