// SPDX-License-Identifier: ISC
// The format checks on the CLAP build.
#include "ClapBackend.h"
#include "FormatChecks.h"

namespace vodrin::formats {

namespace {
std::unique_ptr<FormatBackend> builtClap() {
    return makeClapBackend(VODRIN_CLAP_MODULE);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Clap, FormatChecks, ::testing::Values(&builtClap),
                         FormatChecks::backendName);

}  // namespace vodrin::formats
