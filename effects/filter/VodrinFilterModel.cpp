// SPDX-License-Identifier: ISC
// The filter's parameter model, declared once for every format: the plain
// values a user reads ("EQ Gain" as the signed lift in dB of the end that
// rises, "EQ Freq" in Hz as the display reads it), the switches' step texts
// and the factory presets.
#include "FilterFactoryPresets.h"
#include "FilterHostUnits.h"
#include "QNParameterModel.h"
#include "VodrinFilter.h"

namespace {

const char* const OFF_ON[2] = {"Off", "On"};

double gainToPlain(float normalised) {
    return FilterHostUnits::gainToHost(normalised);
}

double frequencyToPlain(float normalised) {
    return FilterHostUnits::frequencyToHost(normalised);
}

QNEffectDescription makeDescription() {
    static const QNParameterDescription PARAMETERS[VodrinFilter::PARAMETER_COUNT] = {
        // Positive lifts the highs, negative the lows, by that many dB at the
        // far end; the other end falls further (to silence at the extremes).
        {"eq_gain", "dB (+ highs up, - lows up)", gainToPlain(0.0f), gainToPlain(1.0f),
         gainToPlain(0.5f), QNParameterScale::LINEAR, nullptr, 1, true, gainToPlain,
         FilterHostUnits::gainToNormalised},
        // The frequency table's value, as the display text reads it; the
        // all-pass corner the filter designs is a fixed multiple of it.
        {"eq_freq", "Hz", frequencyToPlain(0.0f), frequencyToPlain(1.0f), frequencyToPlain(0.5f),
         QNParameterScale::LOGARITHMIC, nullptr, 1, false, frequencyToPlain,
         FilterHostUnits::frequencyToNormalised},
        {"eq_freq_x10", "", 0.0, 1.0, 0.0, QNParameterScale::STEPPED, OFF_ON, 0, false, nullptr,
         nullptr},
        {"active", "", 0.0, 1.0, 1.0, QNParameterScale::STEPPED, OFF_ON, 0, false, nullptr,
         nullptr},
    };
    static QNFactoryPreset presets[FilterFactoryPresets::COUNT];
    for (int32_t p = 0; p < FilterFactoryPresets::COUNT; ++p)
        presets[p] = {FilterFactoryPresets::presets()[p].name,
                      FilterFactoryPresets::presets()[p].values};
    QNEffectDescription description;
    description.parameters = PARAMETERS;
    description.parameterCount = VodrinFilter::PARAMETER_COUNT;
    description.presets = presets;
    description.presetCount = FilterFactoryPresets::COUNT;
    description.shortDescription =
        "A tilting equaliser: lifts the lows or the highs about a corner";
    return description;
}

}  // namespace

const QNEffectDescription& getQNEffectDescription() {
    static const QNEffectDescription DESCRIPTION = makeDescription();
    return DESCRIPTION;
}
