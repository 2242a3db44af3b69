// SPDX-License-Identifier: ISC
// LV2UIAdapter: the effect's editor as an LV2 X11 UI, on the plug-in core.
// The UI binary shares no memory with the plug-in instance: it makes a
// QNPlugin of its own, whose effect holds the values the editor shows and the
// texts it draws. Port events from the host set that effect's parameters (the
// editor's idle then moves its controls); the editor's edits set them too and
// go to the host as port writes, inside touch gestures where the host offers
// them. This class is the core's host (QNPluginHost) for that.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "QNPlugin.h"
#include "QNPluginEditor.h"

class LV2UIAdapter : public QNPluginHost {
public:
    // Null when the host gives no parent window, or the editor cannot open in it.
    static LV2UIAdapter* create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                LV2UI_Widget* widget, const LV2_Feature* const* features);
    // Closes the editor if it is open, then releases it and the plug-in.
    ~LV2UIAdapter() override;

    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
    // The host's idle call: window events and the editor's refresh. 0 while open.
    int idle();

    // QNPluginHost: the editor's edits, on their way to the host.
    void parameterAutomated(int32_t index, float value) override;
    bool beginParameterEdit(int32_t index) override;
    bool endParameterEdit(int32_t index) override;
    void requestIdle() override {}

private:
    LV2UIAdapter(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);
    bool touchPort(int32_t index, bool grabbed);

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
    std::unique_ptr<QNPlugin> plugin;
    std::unique_ptr<LV2HostUnits> units;
    std::unique_ptr<QNPluginEditor> editor;
    LV2PortLayout layout;
};
