// SPDX-License-Identifier: ISC
// The format checks on the LV2 bundle.
#include "FormatChecks.h"
#include "Lv2Backend.h"

namespace vodrin::formats {

namespace {
std::unique_ptr<FormatBackend> builtLv2() {
    return makeLv2Backend(VODRIN_LV2_BUNDLE);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Lv2, FormatChecks, ::testing::Values(&builtLv2),
                         FormatChecks::backendName);

}  // namespace vodrin::formats
