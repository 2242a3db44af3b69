// SPDX-License-Identifier: ISC
// The VST 2.4 build against the LV2 bundle (CrossFormatChecks.cpp).
#include "CrossFormatChecks.h"
#include "Vst2Backend.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtVst2() {
    return makeVst2Backend(VODRIN_VST2_PLUGIN);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst2, CrossFormat,
                         ::testing::Values(CrossFormatBackend{"vst2", &builtVst2}),
                         CrossFormat::backendName);

}  // namespace vodrin::formats
