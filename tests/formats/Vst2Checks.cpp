// The format checks on the VST 2.4 build.
#include "FormatBackends.h"
#include "FormatChecks.h"

namespace vodrin::formats {
INSTANTIATE_TEST_SUITE_P(Vst2, FormatChecks, ::testing::Values(&makeVst2Backend),
                         FormatChecks::backendName);
}  // namespace vodrin::formats
