// SPDX-License-Identifier: ISC
// The plug-in binary's entry: lv2_descriptor and the C functions hosts call.
// No exception leaves through them: a failed instantiation answers null, a
// failure elsewhere leaves the instance as it was.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>
#include <string>

#include "LV2Adapter.h"
#include "LV2Uris.h"

namespace {

// Passes the host's C calls on to the LV2Adapter behind each handle. The host gets the function
// table from lv2_descriptor, and instantiate makes the adapter whose address serves as the handle.
// That handle stays valid until cleanup deletes it. The state functions are not in the table: a
// host reaches them by asking extensionData for the state interface.
LV2Adapter* adapterOf(LV2_Handle instance) {
    return static_cast<LV2Adapter*>(instance);
}

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
    // An exception must not unwind into the host's C code. A rate that create refuses gives null
    // without one.
    try {
        return LV2Adapter::create(rate, features);
    } catch (...) {
        return nullptr;
    }
}

void connectPort(LV2_Handle instance, uint32_t port, void* data) {
    adapterOf(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance) {
    adapterOf(instance)->activate();
}

void run(LV2_Handle instance, uint32_t sampleCount) {
    adapterOf(instance)->run(sampleCount);
}

void deactivate(LV2_Handle instance) {
    adapterOf(instance)->deactivate();
}

void cleanup(LV2_Handle instance) {
    delete adapterOf(instance);
}

LV2_State_Status saveState(LV2_Handle instance, LV2_State_Store_Function store,
                           LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
    try {
        return adapterOf(instance)->save(store, handle);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status restoreState(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                              LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
    try {
        return adapterOf(instance)->restore(retrieve, handle);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

const void* extensionData(const char* uri) {
    // Static, so the pointer handed out stays valid after the call.
    static const LV2_State_Interface STATE = {saveState, restoreState};
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &STATE;
    return nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor*
lv2_descriptor(uint32_t index) {
    // Hosts count up from 0 until they get null, so this binary offers one plug-in.
    if (index != 0) return nullptr;
    try {
        // DESCRIPTOR keeps a pointer into this string, so it must be static and built first. If
        // building it throws, the next call tries again.
        static const std::string URI = lv2PluginUri();
        static const LV2_Descriptor DESCRIPTOR = {URI.c_str(), instantiate,  connectPort,
                                                  activate,    run,          deactivate,
                                                  cleanup,     extensionData};
        return &DESCRIPTOR;
    } catch (...) {
        return nullptr;
    }
}
