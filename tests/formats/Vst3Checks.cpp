// SPDX-License-Identifier: ISC
// The format checks on the VST3 build.
#include "FormatChecks.h"
#include "Vst3Backend.h"

namespace vodrin::formats {

namespace {
std::unique_ptr<FormatBackend> builtVst3() {
    return makeVst3Backend(VODRIN_VST3_BUNDLE);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Vst3, FormatChecks, ::testing::Values(&builtVst3),
                         FormatChecks::backendName);

}  // namespace vodrin::formats
