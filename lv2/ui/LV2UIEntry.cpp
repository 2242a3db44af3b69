// SPDX-License-Identifier: ISC
// The UI binary's entry: lv2ui_descriptor and the C functions hosts call. No
// exception leaves through them.
#include <lv2/ui/ui.h>

#include <cstring>
#include <string>

#include "LV2UIAdapter.h"
#include "LV2Uris.h"

namespace {

// Connects the C functions of the LV2 UI interface to LV2UIAdapter. A host asks for descriptor 0,
// and instantiate then returns an adapter as an opaque handle. The later calls turn that handle
// back into the adapter, until cleanup deletes it.
LV2UIAdapter* uiOf(LV2UI_Handle handle) {
    return static_cast<LV2UIAdapter*>(handle);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    try {
        // The null test must come first, since a std::string cannot be compared with a null
        // pointer.
        if (pluginUri == nullptr || lv2PluginUri() != pluginUri) return nullptr;
        return LV2UIAdapter::create(write, controller, widget, features);
    } catch (...) {
        return nullptr;
    }
}

void cleanup(LV2UI_Handle handle) {
    try {
        delete uiOf(handle);
    } catch (...) {
    }
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format,
               const void* buffer) {
    try {
        uiOf(handle)->portEvent(port, bufferSize, format, buffer);
    } catch (...) {
    }
}

// Nonzero tells the host that the editor is no longer open.
int idle(LV2UI_Handle handle) {
    return uiOf(handle)->idle();
}

const void* extensionData(const char* uri) {
    // Static, because the host keeps the pointer after the call.
    static const LV2UI_Idle_Interface IDLE = {idle};
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &IDLE;
    return nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor*
lv2ui_descriptor(uint32_t index) {
    if (index != 0) return nullptr;
    try {
        // Must precede DESCRIPTOR, which points into this string's characters.
        static const std::string URI = lv2UiUri();
        static const LV2UI_Descriptor DESCRIPTOR = {URI.c_str(), instantiate, cleanup, portEvent,
                                                    extensionData};
        return &DESCRIPTOR;
    } catch (...) {
        return nullptr;
    }
}
