#include "LV2UIAdapter.h"

#include <cstring>
#include <utility>

#include "QNEditor.h"

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);

namespace {

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

bool uiCallback(void* data, int32_t code, int32_t index, float value, void* payload, int32_t size) {
    if (data == nullptr) return false;
    return static_cast<LV2UIAdapter*>(data)->handleCallback(code, index, value, payload, size);
}

}  // namespace

LV2UIAdapter* LV2UIAdapter::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                   LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = const_cast<void*>(findFeature(features, LV2_UI__parent));
    if (parent == nullptr || widget == nullptr) return nullptr;
    const auto* touch = static_cast<const LV2UI_Touch*>(findFeature(features, LV2_UI__touch));
    const auto* resize = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));

    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    if (effect == nullptr) return nullptr;
    std::unique_ptr<LV2UIAdapter> ui(new LV2UIAdapter(std::move(effect), write, controller, touch));
    if (ui->editor == nullptr || !ui->editor->open(parent)) return nullptr;
    VSTGUI::CFrame* frame = ui->editor->getFrame();
    void* window = frame != nullptr ? frame->getNativeWindow() : nullptr;
    if (window == nullptr) return nullptr;  // the destructor closes the editor
    *widget = window;
    ERect* rect = nullptr;
    if (resize != nullptr && resize->ui_resize != nullptr && ui->editor->getRect(&rect) &&
        rect != nullptr)
        resize->ui_resize(resize->handle, rect->right - rect->left, rect->bottom - rect->top);
    return ui.release();
}

LV2UIAdapter::LV2UIAdapter(std::unique_ptr<QNEffect> effect_, LV2UI_Write_Function write_,
                           LV2UI_Controller controller_, const LV2UI_Touch* touch_)
    : effect(std::move(effect_)), write(write_), controller(controller_), touch(touch_) {
    units = createLV2HostUnits(*effect);
    layout = LV2PortLayout::of(*effect);
    effect->setCallback(this, uiCallback);
    editor.reset(effect->createEditor());
}

LV2UIAdapter::~LV2UIAdapter() {
    if (editor != nullptr && editor->isOpen()) editor->close();
    editor.reset();
    effect.reset();
}

void LV2UIAdapter::portEvent(uint32_t port, uint32_t bufferSize, uint32_t format,
                             const void* buffer) {
    if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr) return;
    if (!layout.isParameter(port)) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    const int32_t index = static_cast<int32_t>(port);
    effect->setParameter(index, units->toNormalised(index, value), false, true);
}

int LV2UIAdapter::idle() {
    if (editor == nullptr || !editor->isOpen()) return 1;
    // The kit's event pump fires due timers, which may idle again: once at a time.
    if (idling) return 0;
    idling = true;
    try {
        editor->idle();
    } catch (...) {
    }
    idling = false;
    return 0;
}

bool LV2UIAdapter::handleCallback(int32_t code, int32_t index, float value, void* data,
                                  int32_t dataSize) {
    const bool parameter = layout.isParameter(static_cast<uint32_t>(index)) && index >= 0;
    const uint32_t port = static_cast<uint32_t>(index);
    switch (code) {
    case CALLBACK_AUTOMATE:
        if (!parameter) return true;
        effect->setParameter(index, value, false, true);
        if (write != nullptr) {
            const float hostValue = units->toHost(index, effect->getParameter(index));
            write(controller, port, sizeof hostValue, 0, &hostValue);
        }
        return true;
    case CALLBACK_BEGIN_EDIT:
        if (!parameter) return true;
        effect->beginEdit(index);
        if (touch != nullptr && touch->touch != nullptr) touch->touch(touch->handle, port, true);
        return true;
    case CALLBACK_END_EDIT:
        if (!parameter) return true;
        if (touch != nullptr && touch->touch != nullptr) touch->touch(touch->handle, port, false);
        effect->endEdit(index);
        return true;
    case CALLBACK_IDLE:
        // Answered no, so that the editor runs the kit's own idle work.
        return false;
    default:
        return effect->handleCallback(code, index, value, data, dataSize);
    }
}
