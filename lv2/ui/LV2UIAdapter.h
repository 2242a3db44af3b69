// LV2UIAdapter: the effect's editor as an LV2 X11 UI. The UI binary shares no
// memory with the plug-in instance: it makes an effect object of its own,
// which holds the parameter values the editor shows and the texts it draws.
// Port events from the host set that effect's parameters (the editor's idle
// then moves its controls); the editor's edits set them too and go to the
// host as port writes, inside touch gestures where the host offers them.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "QNEffect.h"

class QNEditor;

class LV2UIAdapter {
public:
    // Null when the host gives no parent window, or the editor cannot open in it.
    static LV2UIAdapter* create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                LV2UI_Widget* widget, const LV2_Feature* const* features);
    // Closes the editor if it is open, then releases it and the effect.
    ~LV2UIAdapter();

    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
    // The host's idle call: window events and the editor's refresh. 0 while open.
    int idle();

    bool handleCallback(int32_t code, int32_t index, float value, void* data, int32_t dataSize);

private:
    LV2UIAdapter(std::unique_ptr<QNEffect> effect, LV2UI_Write_Function write,
                 LV2UI_Controller controller, const LV2UI_Touch* touch);

    std::unique_ptr<QNEffect> effect;
    std::unique_ptr<LV2HostUnits> units;
    std::unique_ptr<QNEditor> editor;
    LV2PortLayout layout;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
    bool idling = false;
};
