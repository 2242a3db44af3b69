// SPDX-License-Identifier: ISC
// The format checks on the VST 2.4 build.
#include "FormatChecks.h"
#include "Vst2Backend.h"

namespace vodrin::formats {

namespace {
std::unique_ptr<FormatBackend> builtVst2() {
    return makeVst2Backend(VODRIN_VST2_PLUGIN);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst2, FormatChecks, ::testing::Values(&builtVst2),
                         FormatChecks::backendName);

}  // namespace vodrin::formats
