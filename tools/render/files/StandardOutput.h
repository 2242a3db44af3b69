// SPDX-License-Identifier: ISC
// Standard output as the channel of an output's data ("-o -"). Once claimed,
// the data goes to a private copy of the descriptor and descriptor 1 points
// at standard error, so that no status line, the tool's own or one a plug-in
// prints, can mix with it.
#pragma once

#include <string>

namespace vodrin::render {

// True for "-", the name of standard input or output.
bool namesStandardStream(const std::string& path);

// The descriptor the data goes to; the first call moves standard output
// there. Throws HostError when the descriptors cannot be rearranged.
int claimStandardOutput();

}  // namespace vodrin::render
