// SPDX-License-Identifier: ISC
// The factory presets as an LV2 host loads them (lilv): each of "Flat",
// "Warm", "Bright" and "Air" sets every parameter port to the effect's preset
// value in the port's own units.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/presets/presets.h>

#include <cstring>
#include <map>
#include <string>

#include "FilterFactoryPresets.h"
#include "FilterHostUnits.h"
#include "LV2UridMap.h"
#include "Lv2TestSupport.h"

namespace {

// Each case loads the bundle into its own lilv world, finds one preset by URI, replays its port
// values into a map and compares that with a map built from the factory table. Whole maps are
// compared, so a missing or extra port fails as well as a wrong value. A symbol's position here is
// also its index in preset.values and in portValue, so the three orders must agree.
const char* const SYMBOLS[4] = {"eq_gain", "eq_freq", "eq_freq_x10", "active"};

// The last two ports are switches: 0.5 and above becomes 1, while 0.49 gives 0.
float portValue(int index, float normalised) {
    if (index == 0) return static_cast<float>(FilterHostUnits::gainToHost(normalised));
    if (index == 1) return static_cast<float>(FilterHostUnits::frequencyToHost(normalised));
    return normalised >= 0.5f ? 1.0f : 0.0f;
}

struct Loaded {
    std::map<std::string, float> values;
};

// A value of another size is left out and then shows as a missing symbol in the comparison.
void collect(const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
    if (size == sizeof(float))
        static_cast<Loaded*>(data)->values[symbol] = *static_cast<const float*>(value);
}

class Lv2Presets : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        world = lilv_world_new();
        // lilv expects a bundle URI to end in a slash.
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, (lv2test::bundle() + "/").c_str());
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
    }
    void TearDown() override { lilv_world_free(world); }
    LilvWorld* world = nullptr;
    LV2UridMap map;
};

TEST_P(Lv2Presets, SetsEachPortToThePresetsValue) {
    const FilterFactoryPreset& preset = FilterFactoryPresets::presets()[GetParam()];
    std::string name = preset.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    LilvNode* uri = lilv_new_uri(world, (lv2test::pluginUri() + "#preset-" + name).c_str());
    // Preset data is read when asked for, as hosts do before applying one.
    lilv_world_load_resource(world, uri);
    LilvState* state = lilv_state_new_from_world(world, map.feature(), uri);
    lilv_node_free(uri);
    ASSERT_NE(state, nullptr) << preset.name;
    Loaded loaded;
    lilv_state_emit_port_values(state, collect, &loaded);
    // The label belongs to the state, so it is copied before the state is freed; a missing one
    // becomes empty.
    const std::string label = lilv_state_get_label(state) ? lilv_state_get_label(state) : "";
    lilv_state_free(state);
    std::map<std::string, float> expected;
    for (int i = 0; i < 4; ++i) expected[SYMBOLS[i]] = portValue(i, preset.values[i]);
    std::string seen;
    for (const auto& [symbol, value] : loaded.values)
        seen += " " + symbol + "=" + std::to_string(value);
    // The floats must match exactly, with no tolerance.
    EXPECT_TRUE(label == preset.name && loaded.values == expected) << label << ":" << seen;
}

INSTANTIATE_TEST_SUITE_P(Factory, Lv2Presets, ::testing::Range(0, FilterFactoryPresets::COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // name, and it must be unique.
                             return std::string(FilterFactoryPresets::presets()[info.param].name);
                         });

}  // namespace
