// SPDX-License-Identifier: ISC
// Where the running program lies, so that it finds its own files at run time
// (installed: relative to its prefix; in a build tree: in that tree) and no
// binary carries the path of the tree it was built in.
#pragma once

#include <string>

namespace vodrin::host {

// The folder of the running executable, or "" when the system does not say.
std::string executableFolder();

// The prefix the running executable is installed under: the folder above
// its own (<prefix>/bin/tool gives <prefix>), or "" when unknown.
std::string installPrefix();

// The build tree that holds `folder`: the nearest folder at or above it with a
// CMakeCache.txt, or "" for an installed program.
std::string buildTreeAbove(const std::string& folder);

}  // namespace vodrin::host
