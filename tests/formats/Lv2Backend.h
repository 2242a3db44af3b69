// SPDX-License-Identifier: ISC
// The LV2 backend of the format-independent checks (the VST 2.4 one is in
// vst2/).
#pragma once

#include <memory>
#include <string>

#include "FormatUnderTest.h"

namespace vodrin::formats {

// The LV2 bundle at bundlePath (a folder ending in .lv2) through lilv, as an
// LV2 host drives it.
std::unique_ptr<FormatBackend> makeLv2Backend(const std::string& bundlePath);

}  // namespace vodrin::formats
