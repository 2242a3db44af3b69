// SPDX-License-Identifier: ISC
// The filter as an LV2 plug-in: its parameters in host units ("EQ Gain" as a
// signed tilt in dB, "EQ Freq" in Hz, the switches toggled) and its factory
// presets.
#include <iterator>

#include "FilterFactoryPresets.h"
#include "FilterHostUnits.h"
#include "LV2HostUnits.h"
#include "LV2Turtle.h"
#include "VodrinFilter.h"

namespace {

class FilterLV2Units : public LV2HostUnits {
public:
    using LV2HostUnits::LV2HostUnits;

    LV2PortRange range(int32_t index) override {
        LV2PortRange range = LV2HostUnits::range(index);
        // The frequency table is spaced roughly evenly in octaves.
        range.logarithmic = index == VodrinFilter::PARAMETER_EQ_FREQ;
        return range;
    }

    float toHost(int32_t index, float normalised) override {
        if (index == VodrinFilter::PARAMETER_EQ_GAIN)
            return static_cast<float>(FilterHostUnits::gainToHost(normalised));
        if (index == VodrinFilter::PARAMETER_EQ_FREQ)
            return static_cast<float>(FilterHostUnits::frequencyToHost(normalised));
        return LV2HostUnits::toHost(index, normalised);
    }

    float toNormalised(int32_t index, float hostValue) override {
        if (index == VodrinFilter::PARAMETER_EQ_GAIN)
            return FilterHostUnits::gainToNormalised(hostValue);
        if (index == VodrinFilter::PARAMETER_EQ_FREQ)
            return FilterHostUnits::frequencyToNormalised(hostValue);
        return LV2HostUnits::toNormalised(index, hostValue);
    }
};

}  // namespace

std::unique_ptr<LV2HostUnits> createLV2HostUnits(QNPlugin& plugin) {
    return std::make_unique<FilterLV2Units>(plugin);
}

std::vector<LV2PresetDescription> lv2FactoryPresets() {
    std::vector<LV2PresetDescription> presets;
    for (int32_t p = 0; p < FilterFactoryPresets::COUNT; ++p) {
        const FilterFactoryPreset& preset = FilterFactoryPresets::presets()[p];
        presets.push_back(
            {preset.name, std::vector<float>(std::begin(preset.values), std::end(preset.values))});
    }
    return presets;
}
