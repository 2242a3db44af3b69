// SPDX-License-Identifier: ISC
// The built filter through the VST3 backend of the format-independent checks
// (BuiltFilterChecks.cpp).
#include "BuiltFilterChecks.h"
#include "Vst3Backend.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtVst3() {
    return makeVst3Backend(VODRIN_FILTER_VST3);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst3, BuiltFilter,
                         ::testing::Values(BuiltFilterBackend{"vst3", &builtVst3}),
                         BuiltFilter::backendName);

}  // namespace vodrin::formats
