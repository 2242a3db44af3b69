// SPDX-License-Identifier: ISC
// The VST3 bundle against the LV2 bundle (CrossFormatChecks.cpp). The VST3
// bundle against the VST 2.4 module is in tests/vst3.
#include "CrossFormatChecks.h"
#include "Vst3Backend.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtVst3() {
    return makeVst3Backend(VODRIN_VST3_BUNDLE);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst3, CrossFormat,
                         ::testing::Values(CrossFormatBackend{"vst3", &builtVst3}),
                         CrossFormat::backendName);

}  // namespace vodrin::formats
