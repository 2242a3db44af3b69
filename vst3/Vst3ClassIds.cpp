// SPDX-License-Identifier: ISC
#include "Vst3ClassIds.h"

#include <cstring>

#include "QNEffectCategories.h"

namespace vst3adapter {

// Puts the module's identity into the form VST3 asks for: two 16-byte class identifiers copied out
// of the identity record, and a subcategory text chosen from the category bits. The texts are
// string literals, so a caller may keep the pointer and must not free it.
vst3::Uid processorClassId() {
    vst3::Uid uid{};
    std::memcpy(uid.bytes, getQNPluginIdentity().classID, 16);
    return uid;
}

vst3::Uid controllerClassId() {
    vst3::Uid uid{};
    std::memcpy(uid.bytes, getQNPluginIdentity().controllerClassID, 16);
    return uid;
}

const char* subCategoriesOf(int32_t categories) {
    // The first matching bit, in the order hosts' plug-in classes are decided.
    if (categories & CATEGORY_REVERB) return "Fx|Reverb";
    // Several bits may be set at once: with delay and equaliser both on, this line answers and the
    // equaliser test is not reached.
    if (categories & CATEGORY_DELAY) return "Fx|Delay";
    if (categories & CATEGORY_SPATIALISER) return "Fx|Spatial";
    if (categories & CATEGORY_GENERATOR) return "Generator";
    if (categories & CATEGORY_ANALYSIS) return "Fx|Analyzer";
    if (categories & CATEGORY_RESTORATION) return "Fx|Restoration";
    if (categories & CATEGORY_MASTERING) return "Fx|Mastering";
    if (categories & CATEGORY_EQUALISER) return "Fx|EQ";
    // No listed bit set, 0 included.
    return "Fx";
}

}  // namespace vst3adapter
