// SPDX-License-Identifier: ISC
// Shared by the LV2 tests: where the build put the bundle, and running the
// host tools (lv2info, lv2apply, sord_validate) as child processes with
// LV2_PATH pointing at the build's bundles only.
#pragma once

#include <string>
#include <vector>

namespace lv2test {

std::string bundleFolder();  // .../build/lv2/bundles
std::string bundle();        // .../vodrin-filter.lv2
std::string pluginUri();     // "urn:zorvan:vodrin-filter"

struct Run {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// Runs argv[0] (looked up in PATH) with LV2_PATH set to bundleFolder(), and
// after it the extra folders given (such as /usr/lib/lv2 for LV2's own
// vocabularies).
Run runTool(const std::vector<std::string>& argv, const std::string& extraLv2Path = "");

// Whether a program is on PATH.
bool haveTool(const std::string& name);

// This build uses a sanitizer, whose modules no program without its runtime
// (lv2apply) can load.
bool builtWithSanitizer();

// lv2-dev's schema and vocabulary files, for sord_validate.
std::vector<std::string> lv2SchemaFiles();

}  // namespace lv2test
