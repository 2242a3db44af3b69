// The plug-in's entry: the one symbol a host looks up.
#include <memory>
#include <utility>

#include "VSTAdapter.h"

// Every effect module provides its effect through this factory.
QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    // Plug-in type 2; channel mode 0 presets no channels, the adapter chooses.
    // The effect is released if the adapter cannot be made.
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    if (effect == nullptr) return nullptr;
    return new VSTAdapter(audioMaster, std::move(effect));
}

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(
    audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) return nullptr;
    // No exception may reach the host: a failed creation answers null.
    try {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
        AudioEffect* instance = createEffectInstance(audioMaster);
        return instance != nullptr ? instance->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}
