// SPDX-License-Identifier: ISC
// The CLAP module against the LV2 bundle (CrossFormatChecks.cpp).
#include "ClapBackend.h"
#include "CrossFormatChecks.h"

namespace vodrin::formats {

namespace {

std::unique_ptr<FormatBackend> builtClap() {
    return makeClapBackend(VODRIN_CLAP_MODULE);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Clap, CrossFormat,
                         ::testing::Values(CrossFormatBackend{"clap", &builtClap}),
                         CrossFormat::backendName);

}  // namespace vodrin::formats
