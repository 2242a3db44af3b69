// The backends the format checks can run on; each test binary instantiates the
// suite with the ones it links (FormatChecks.h).
#pragma once

#include <memory>

#include "FormatUnderTest.h"

namespace vodrin::formats {

// The VST 2.4 build (build/vst/vodrin-filter.so) through tools/host.
std::unique_ptr<FormatBackend> makeVst2Backend();
// The LV2 bundle (build/lv2/bundles/vodrin-filter.lv2) through lilv.
std::unique_ptr<FormatBackend> makeLv2Backend();

}  // namespace vodrin::formats
