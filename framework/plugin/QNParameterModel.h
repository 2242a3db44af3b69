// SPDX-License-Identifier: ISC
// The parameter model an effect declares once, in the units a user thinks
// in, beside its factory createQNEffect. The plug-in core (QNPlugin) reads it
// and is the one place every format adapter takes plain ranges, units, texts,
// the bypass and the factory presets from; an adapter only translates them
// into its format's terms.
#pragma once

#include <cstdint>

// How a parameter's plain value follows its normalised one. A host uses it as
// a hint (a logarithmic knob or port); the conversion itself is the effect's
// mapping where it gives one, else the scale's.
enum class QNParameterScale : int32_t {
    LINEAR,       // plain = minimum + (maximum - minimum) * normalised
    LOGARITHMIC,  // equal steps in normalised value are equal ratios
    STEPPED,      // plain = step number 0 .. n - 1, worded by the step texts
};

// What a parameter means to a host beyond its value.
enum class QNParameterDesignation : int32_t {
    NONE,
    BYPASS,  // on: the output is the input delayed by the latency
};

// One parameter, completely, in the effect's index order.
struct QNParameterDescription {
    const char* symbol;   // a stable machine name: lower case, digits, '_' ("eq_gain")
    const char* unit;     // the plain value's unit text, "" for none
    double minimum;       // plain, at normalised 0
    double maximum;       // plain, at normalised 1
    double defaultValue;  // plain
    QNParameterScale scale;
    // STEPPED: one text per step, in step order; the step count is the
    // effect's getParameterStepCount.
    const char* const* stepTexts;
    int32_t decimals;  // digits after the point in plain texts
    bool showPlus;     // a positive plain value is written with "+"
    // The effect's own mapping, for a parameter that its set-up reads through
    // a table rather than linearly or logarithmically; both or neither.
    // toNormalised takes any finite plain value and answers a value in [0, 1].
    double (*toPlain)(float normalised);
    float (*toNormalised)(double plain);
};

// A factory preset: a name and one normalised value per effect parameter.
struct QNFactoryPreset {
    const char* name;
    const float* values;
};

struct QNEffectDescription {
    // Descriptions of the first parameterCount effect parameters; an effect
    // parameter without one is plain 0..1 (or its step number) with no unit.
    const QNParameterDescription* parameters = nullptr;
    int32_t parameterCount = 0;
    const QNFactoryPreset* presets = nullptr;
    int32_t presetCount = 0;
    // A one-line description for hosts' plug-in lists, or null.
    const char* shortDescription = nullptr;
};

// Each effect library defines it next to createQNEffect.
const QNEffectDescription& getQNEffectDescription();
