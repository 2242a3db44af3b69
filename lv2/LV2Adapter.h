// LV2Adapter: one LV2 plug-in instance in front of one effect. Control ports
// carry parameters in host units (LV2HostUnits); a port's value is handed to
// the effect whenever it differs from the value last taken from that port, at
// the start of each run. Audio runs of any length are cut into pieces of the
// block size the effect was prepared for.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "QNEffect.h"

class LV2Adapter {
public:
    // Block size when the host announces none: runs longer than this are split.
    static constexpr int32_t DEFAULT_BLOCK_SIZE = 4096;
    // The largest block size taken from the host's options.
    static constexpr int32_t MAX_BLOCK_SIZE = 1 << 16;

    // Null when the rate is no positive finite number or the effect cannot be made.
    static LV2Adapter* create(double sampleRate, const LV2_Feature* const* features);
    ~LV2Adapter();

    void connectPort(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t sampleCount);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t flags,
                          const LV2_Feature* const* features);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                             uint32_t flags, const LV2_Feature* const* features);

    QNEffect& getEffect() { return *effect; }
    int32_t getBlockSize() const { return blockSize; }

private:
    LV2Adapter(std::unique_ptr<QNEffect> effect, int32_t blockSize, const LV2_URID_Map* map);
    void applyPortValues();
    // Takes the ports' current values as applied, so that they do not
    // override a state just restored.
    void adoptPortValues();
    void processPieces(int32_t channels, uint32_t sampleCount);

    std::unique_ptr<QNEffect> effect;
    std::unique_ptr<LV2HostUnits> units;
    LV2PortLayout layout;
    int32_t blockSize;
    std::vector<const float*> controls;
    // The value last taken from each control port; NaN until the first.
    std::vector<float> appliedControls;
    float* latencyPort = nullptr;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    // Piece pointers, sized once, so run allocates nothing.
    std::vector<float*> pieceInputs;
    std::vector<float*> pieceOutputs;
    LV2_URID chunkType = 0;
    LV2_URID stateKey = 0;
};
