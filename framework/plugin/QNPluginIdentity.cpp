// SPDX-License-Identifier: ISC
// The host-facing class of a plug-in from its category bits.
#include "QNPluginIdentity.h"

#include "QNEffectCategories.h"

QNPluginClass qn_pluginClassOf(int32_t categories) {
    // The first matching row wins.
    static const struct {
        int32_t bits;
        QNPluginClass pluginClass;
    } CLASSES[] = {
        {CATEGORY_REVERB | CATEGORY_DELAY, QNPluginClass::ROOM},
        {CATEGORY_SPATIALISER, QNPluginClass::SPATIALISER},
        {CATEGORY_GENERATOR, QNPluginClass::GENERATOR},
        {CATEGORY_ANALYSIS, QNPluginClass::ANALYSIS},
        {CATEGORY_RESTORATION, QNPluginClass::RESTORATION},
        {CATEGORY_MASTERING, QNPluginClass::MASTERING},
    };
    for (const auto& row : CLASSES)
        if ((categories & row.bits) != 0) return row.pluginClass;
    return QNPluginClass::EFFECT;
}
