// The format checks on the LV2 bundle.
#include "FormatBackends.h"
#include "FormatChecks.h"

namespace vodrin::formats {
INSTANTIATE_TEST_SUITE_P(Lv2, FormatChecks, ::testing::Values(&makeLv2Backend),
                         FormatChecks::backendName);
}  // namespace vodrin::formats
