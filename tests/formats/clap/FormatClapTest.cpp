// SPDX-License-Identifier: ISC
// The built filter through the CLAP backend of the format-independent checks
// (BuiltFilterChecks.cpp).
#include "BuiltFilterChecks.h"
#include "ClapBackend.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtClap() {
    return makeClapBackend(VODRIN_FILTER_CLAP);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Clap, BuiltFilter,
                         ::testing::Values(BuiltFilterBackend{"clap", &builtClap}),
                         BuiltFilter::backendName);

}  // namespace vodrin::formats
