// SPDX-License-Identifier: ISC
// The plug-in's entry: the one symbol a host looks up.
#include <memory>
#include <utility>

#include "VSTAdapter.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    // The module's effect, created as its identity says (an effect whose
    // channels are negotiated), with the editor the module links, if any. It
    // is released if the adapter cannot be made.
    const QNPluginIdentity& identity = getQNPluginIdentity();
    std::unique_ptr<QNEffect> effect(createQNEffect(identity.pluginType, identity.channelMode));
    if (effect == nullptr) return nullptr;
    return new VSTAdapter(audioMaster, std::move(effect), qn_linkedEditorFactory());
}

extern "C" __attribute__((visibility("default"))) AEffect*
VSTPluginMain(audioMasterCallback audioMaster) {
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
