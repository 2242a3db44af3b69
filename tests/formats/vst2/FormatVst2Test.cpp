// SPDX-License-Identifier: ISC
// The built filter through the VST 2.4 backend of the format-independent
// checks (BuiltFilterChecks.cpp).
#include "BuiltFilterChecks.h"
#include "Vst2Backend.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtVst2() {
    return makeVst2Backend(VODRIN_FILTER_MODULE);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst2, BuiltFilter,
                         ::testing::Values(BuiltFilterBackend{"vst2", &builtVst2}),
                         BuiltFilter::backendName);

}  // namespace vodrin::formats
