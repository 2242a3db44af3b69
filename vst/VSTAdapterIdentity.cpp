// SPDX-License-Identifier: ISC
// What the plug-in says about itself: the module's identity in VST terms.
#include <cstring>

#include "QNUtilities.h"
#include "VSTAdapter.h"

// Answers the host's questions about the effect by asking the core on each call: three texts
// copied into the host's buffers, the version, the bypass capability and the category. Nothing is
// kept here between calls, and the text getters return true whatever text they copied.
bool VSTAdapter::getEffectName(char* name) {
    qn_strncpy(name, plugin->getIdentity().name, kVstMaxEffectNameLen, 0);
    return true;
}

bool VSTAdapter::getProductString(char* text) {
    qn_strncpy(text, plugin->getIdentity().product, kVstMaxProductStrLen, 0);
    return true;
}

bool VSTAdapter::getVendorString(char* text) {
    qn_strncpy(text, plugin->getIdentity().vendor, kVstMaxVendorStrLen, 0);
    return true;
}

VstInt32 VSTAdapter::getVendorVersion() {
    return plugin->getIdentity().version;
}

VstInt32 VSTAdapter::canDo(char* text) {
    // In VST terms 1 means yes, -1 no and 0 not known, so only "bypass" gets a definite answer.
    if (std::strcmp(text, "bypass") != 0) return 0;
    return plugin->hasSoftBypass() ? 1 : -1;
}

VstPlugCategory VSTAdapter::getPlugCategory() {
    switch (plugin->getPluginClass()) {
    case QNPluginClass::ROOM:
        return kPlugCategRoomFx;
    case QNPluginClass::SPATIALISER:
        return kPlugCategSpacializer;
    case QNPluginClass::GENERATOR:
        return kPlugCategGenerator;
    case QNPluginClass::ANALYSIS:
        return kPlugCategAnalysis;
    case QNPluginClass::RESTORATION:
        return kPlugCategRestoration;
    case QNPluginClass::MASTERING:
        return kPlugCategMastering;
    case QNPluginClass::EFFECT:
        // Shares the fallback after the switch, where a class value without a case ends too.
        break;
    }
    return kPlugCategEffect;
}
