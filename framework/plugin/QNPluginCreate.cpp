// SPDX-License-Identifier: ISC
// The plug-in of this module: its effect's factory, identity and model. Kept apart so
// that code making a QNPlugin around an effect of its own needs neither.
#include <utility>

#include "QNPlugin.h"

std::unique_ptr<QNPlugin> QNPlugin::create(QNPluginHost* host, QNPluginParts parts) {
    const QNPluginIdentity& identity = getQNPluginIdentity();
    std::unique_ptr<QNEffect> effect(createQNEffect(identity.pluginType, identity.channelMode));
    if (effect == nullptr) return nullptr;
    return std::make_unique<QNPlugin>(std::move(effect), identity, host, parts,
                                      getQNEffectDescription());
}
