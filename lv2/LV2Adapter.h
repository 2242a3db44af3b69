// SPDX-License-Identifier: ISC
// LV2Adapter: one LV2 plug-in instance, a thin layer on the plug-in core
// (QNPlugin). Control ports carry parameters in host units (LV2HostUnits); a
// port's value goes to the plug-in whenever it differs from the value last
// taken from that port, at the start of each run. Runs of any length are
// processed, longer ones in pieces of the prepared block size (the core's
// guard does that).
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "QNPlugin.h"

class LV2Adapter {
public:
    // Block size when the host announces none.
    static constexpr int32_t DEFAULT_BLOCK_SIZE = 4096;

    // Null when the rate is no positive finite number or the effect cannot be made.
    static LV2Adapter* create(double sampleRate, const LV2_Feature* const* features);
    ~LV2Adapter();

    void connectPort(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t sampleCount);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    QNPlugin& getPlugin() { return *plugin; }

private:
    LV2Adapter(std::unique_ptr<QNPlugin> plugin, const LV2_URID_Map* map);
    void applyPortValues();
    // Takes the ports' current values as applied, so that they do not
    // override a state just restored.
    void adoptPortValues();

    std::unique_ptr<QNPlugin> plugin;
    std::unique_ptr<LV2HostUnits> units;
    LV2PortLayout layout;
    std::vector<const float*> controls;
    // The value last taken from each control port; NaN until the first.
    std::vector<float> appliedControls;
    float* latencyPort = nullptr;
    const float* enabledPort = nullptr;
    float appliedEnabled;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    LV2_URID chunkType = 0;
    LV2_URID stateKey = 0;
};
