// What the plug-in says about itself.
#include <cstring>

#include "QNUtilities.h"
#include "VSTAdapter.h"

bool VSTAdapter::getEffectName(char* name) {
    qn_strncpy(name, "vodrin filter", kVstMaxEffectNameLen, 0);
    return true;
}

bool VSTAdapter::getProductString(char* text) {
    qn_strncpy(text, "zorvan vodrin filter", kVstMaxProductStrLen, 0);
    return true;
}

bool VSTAdapter::getVendorString(char* text) {
    qn_strncpy(text, "zorvan", kVstMaxVendorStrLen, 0);
    return true;
}

VstInt32 VSTAdapter::getVendorVersion() { return 1000; }

VstInt32 VSTAdapter::canDo(char* text) {
    if (std::strcmp(text, "bypass") != 0) return 0;
    return (effect->getFlags() & EFFECT_NO_BYPASS) != 0 ? -1 : 1;
}

VstPlugCategory VSTAdapter::getPlugCategory() {
    // The first matching row wins.
    static const struct {
        int32_t bits;
        VstPlugCategory category;
    } CATEGORIES[] = {
        {0x08 | 0x20, kPlugCategRoomFx},    {0x200, kPlugCategSpacializer},
        {0x400, kPlugCategGenerator},       {0x800, kPlugCategAnalysis},
        {0x1000, kPlugCategRestoration},    {0x2000, kPlugCategMastering},
    };
    int32_t bits = effect->getCategories();
    for (const auto& row : CATEGORIES)
        if ((bits & row.bits) != 0) return row.category;
    return kPlugCategEffect;
}
