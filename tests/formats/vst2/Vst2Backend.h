// SPDX-License-Identifier: ISC
// The VST 2.4 backend of the format-independent checks: a built VST 2.4
// module driven through the host library (tools/host).
#pragma once

#include <memory>
#include <string>

#include "FormatUnderTest.h"

namespace vodrin::formats {

// Instances of the module at modulePath; the module is loaded once and kept
// while the backend lives.
std::unique_ptr<FormatBackend> makeVst2Backend(const std::string& modulePath);

}  // namespace vodrin::formats
