// SPDX-License-Identifier: ISC
// The state extension: the effect's whole state as the same "Pmtr" chunk the
// VST 2.4 plug-in exchanges, stored as one portable atom:Chunk property. A
// property of any other type or size is read like any chunk the effect is
// given, so garbage gets exactly the effect's answer to a garbage chunk.
#include <cstring>
#include <limits>
#include <vector>

#include "LV2Adapter.h"

LV2_State_Status LV2Adapter::save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    if (store == nullptr || stateKey == 0) return LV2_STATE_ERR_NO_FEATURE;
    // A chunk of its own: the core's buffer is reused by the next save.
    const int32_t size = plugin->getStateSize();
    if (size <= 0) return LV2_STATE_ERR_UNKNOWN;
    std::vector<uint8_t> chunk(static_cast<size_t>(size));
    plugin->getEffect().saveState(chunk.data());
    return store(handle, stateKey, chunk.data(), chunk.size(), chunkType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status LV2Adapter::restore(LV2_State_Retrieve_Function retrieve,
                                     LV2_State_Handle handle) {
    if (retrieve == nullptr || stateKey == 0) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, stateKey, &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    // The effect reads at most the size it is told; more than it can be told
    // is cut (no chunk of ours comes near it).
    const size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    if (size > limit) size = limit;
    std::vector<uint8_t> chunk(static_cast<const uint8_t*>(data),
                               static_cast<const uint8_t*>(data) + size);
    const bool accepted = plugin->restoreState(chunk.data(), static_cast<int32_t>(chunk.size()));
    adoptPortValues();
    return accepted ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}
