// SPDX-License-Identifier: ISC
// The core's parameter model as CLAP lists it: the effect's parameters in
// their index order, each with a stable ID (the effect's own four-character
// ID, as VST3 has it), then the bypass when the effect can be bypassed
// (flagged IS_BYPASS). Values are the model's plain values, texts and
// text-to-value are the model's; a target is the core's model index.
#pragma once

#include <cstdint>
#include <vector>

#include "Clap.h"

class QNPlugin;

namespace clapadapter {

// The bypass parameter's ID: "byps", as in the VST3 build.
constexpr clap::clap_id BYPASS_PARAMETER_ID = 0x62797073u;

class ClapParameters {
public:
    static constexpr int32_t UNKNOWN = -1;

    // Throws std::bad_alloc.
    explicit ClapParameters(QNPlugin& plugin);

    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
    bool describe(uint32_t position, clap::clap_param_info& info) const;
    // The model index of an ID (UNKNOWN for none), and the ID of a model index.
    int32_t targetOf(clap::clap_id id) const;
    clap::clap_id idOf(int32_t target) const;

    double toPlain(int32_t target, float normalised) const;
    // The value in force, plain.
    double currentPlain(int32_t target) const;
    // Applies a plain value from the host (any double; no callback back to the host).
    void applyPlain(int32_t target, double plain);

    // The model's text of a plain value, with its unit.
    bool valueToText(int32_t target, double plain, char* text, uint32_t capacity) const;
    // A plain value from a text the model reads.
    bool textToValue(int32_t target, const char* text, double& plain) const;

private:
    struct Entry {
        int32_t target;
        clap::clap_param_info info;
    };
    bool known(int32_t target) const;

    QNPlugin& plugin;
    std::vector<Entry> entries;
};

}  // namespace clapadapter
