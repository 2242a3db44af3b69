// SPDX-License-Identifier: ISC
// The VST3 face of the effect's identity: the two class identifiers, the
// class descriptions' texts, and the subcategories from the category bits.
#pragma once

#include "QNPluginIdentity.h"
#include "Vst3Types.h"

namespace vst3adapter {

constexpr const char* AUDIO_MODULE_CATEGORY = "Audio Module Class";
constexpr const char* CONTROLLER_CATEGORY = "Component Controller Class";
// The interface version the declarations follow.
constexpr const char* SDK_VERSION_TEXT = "VST 3.7.14";

vst3::Uid processorClassId();
vst3::Uid controllerClassId();
// "Fx|EQ" and the like.
const char* subCategoriesOf(int32_t categories);

}  // namespace vst3adapter
