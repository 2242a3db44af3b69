// SPDX-License-Identifier: ISC
#include "LV2UIAdapter.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

#include "LV2Features.h"
#include "QNEditor.h"

namespace {

// The host's sample rate from the UI's options, or 0 when it gives none.
double hostSampleRate(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(findLV2Feature(features, LV2_URID__map));
    const auto* options =
        static_cast<const LV2_Options_Option*>(findLV2Feature(features, LV2_OPTIONS__options));
    if (map == nullptr || options == nullptr) return 0.0;
    // The host assigns these numbers at run time, so the URIs have to be mapped before an option's
    // key or type can be compared.
    const LV2_URID key = map->map(map->handle, LV2_PARAMETERS__sampleRate);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    const LV2_URID doubleType = map->map(map->handle, LV2_ATOM__Double);
    // The options array has no count; an entry with key 0 ends it.
    for (const LV2_Options_Option* o = options; o->key != 0; ++o) {
        if (o->key != key || o->value == nullptr) continue;
        // The value is read only when type and size agree, so an integer rate is passed over and
        // the search goes on.
        if (o->type == floatType && o->size == sizeof(float))
            return *static_cast<const float*>(o->value);
        if (o->type == doubleType && o->size == sizeof(double))
            return *static_cast<const double*>(o->value);
    }
    return 0.0;
}

}  // namespace

LV2UIAdapter* LV2UIAdapter::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                   LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = const_cast<void*>(findLV2Feature(features, LV2_UI__parent));
    if (parent == nullptr || widget == nullptr) return nullptr;
    const auto* touch = static_cast<const LV2UI_Touch*>(findLV2Feature(features, LV2_UI__touch));
    const auto* resize = static_cast<const LV2UI_Resize*>(findLV2Feature(features, LV2_UI__resize));

    // Holding the adapter here means each early return below destroys it, closing whatever was
    // opened; release at the end hands it to the caller.
    std::unique_ptr<LV2UIAdapter> ui(new LV2UIAdapter(write, controller, touch));
    // Null covers two failures: the core was not created, or its effect has no editor.
    if (ui->editor == nullptr) return nullptr;
    // The editor draws the response at the rate the plug-in runs at; the core
    // keeps its own rate when the host's is no positive number.
    const double rate = hostSampleRate(features);
    if (std::isfinite(rate) && rate > 0.0) ui->plugin->setSampleRate(rate);
    if (!ui->editor->open(parent)) return nullptr;
    VSTGUI::CFrame* frame = ui->editor->getEditor()->getFrame();
    void* window = frame != nullptr ? frame->getNativeWindow() : nullptr;
    // Without a window of its own on the host's display there is nothing to
    // embed; the destructor closes the editor again.
    if (window == nullptr) return nullptr;
    *widget = window;
    int32_t width = 0;
    int32_t height = 0;
    // The host is asked to resize only after getSize succeeds, so the initial zeros are never sent
    // as a size.
    if (resize != nullptr && resize->ui_resize != nullptr && ui->editor->getSize(&width, &height))
        resize->ui_resize(resize->handle, width, height);
    return ui.release();
}

LV2UIAdapter::LV2UIAdapter(LV2UI_Write_Function write_, LV2UI_Controller controller_,
                           const LV2UI_Touch* touch_)
    : write(write_), controller(controller_), touch(touch_) {
    // The window's copy of the parameters: no processing buffers.
    plugin = QNPlugin::create(this, QNPluginParts::window(qn_linkedEditorFactory()));
    if (plugin == nullptr) return;
    units = createLV2HostUnits(*plugin);
    layout = LV2PortLayout::of(*plugin);
    if (plugin->getEditor() != nullptr) {
        editor = std::make_unique<QNPluginEditor>(plugin->getEditor());
        // LV2 has no knob-mode call: knobs drag as users of its hosts expect.
        editor->setKnobMode(QNPluginEditor::KNOB_MODE_WITHOUT_HOST);
    }
}

LV2UIAdapter::~LV2UIAdapter() {
    // The editor's window and idle timer go before the editor and the effect.
    editor.reset();
    plugin.reset();
}

void LV2UIAdapter::portEvent(uint32_t port, uint32_t bufferSize, uint32_t format,
                             const void* buffer) {
    if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    // The window shows the bypass in its response curve.
    if (port == static_cast<uint32_t>(layout.enabled)) {
        plugin->setValue(plugin->getBypassIndex(),
                         units->toNormalised(plugin->getBypassIndex(), value));
        return;
    }
    if (!layout.isParameter(port)) return;
    const int32_t index = static_cast<int32_t>(port);
    plugin->setParameter(index, units->toNormalised(index, value));
}

int LV2UIAdapter::idle() {
    // Non-zero tells the host that the UI has closed and idle calls can stop.
    if (editor == nullptr || !editor->isOpen()) return 1;
    editor->idle();
    return 0;
}

void LV2UIAdapter::parameterAutomated(int32_t index, float) {
    // The cast turns a negative index into a large port number, -1 into 4294967295, before the
    // layout judges it.
    if (write == nullptr || !layout.isParameter(static_cast<uint32_t>(index))) return;
    // The value as the effect stored it (stepped parameters snapped).
    const float hostValue = units->toHost(index, plugin->getParameter(index));
    write(controller, static_cast<uint32_t>(index), sizeof hostValue, 0, &hostValue);
}

// Both ends of a gesture pass through here. False means the host was not told, because it lacks
// the touch feature or the index is no parameter port.
bool LV2UIAdapter::touchPort(int32_t index, bool grabbed) {
    if (touch == nullptr || touch->touch == nullptr) return false;
    if (!layout.isParameter(static_cast<uint32_t>(index))) return false;
    touch->touch(touch->handle, static_cast<uint32_t>(index), grabbed);
    return true;
}

bool LV2UIAdapter::beginParameterEdit(int32_t index) {
    return touchPort(index, true);
}

bool LV2UIAdapter::endParameterEdit(int32_t index) {
    return touchPort(index, false);
}
