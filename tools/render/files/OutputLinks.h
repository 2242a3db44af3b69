// SPDX-License-Identifier: ISC
// Where an output named through symbolic links ends up. Links are followed
// by the rule the kernel applies when fs.protected_symlinks is on: a link in
// a sticky, world-writable folder (such as /tmp) is followed only when it
// belongs to the user or to the folder's owner, so another user's link there
// cannot aim the tool's output at a file of the user's choosing.
#pragma once

#include <string>

namespace vodrin::render {

// The path of the file `path` names once every link is followed (`path`
// itself when it is no link; a link to nothing leads to the name it holds).
// A link the kernel follows to something no path names (/dev/stdout to a
// pipe) is answered as it is.
// Throws HostError "cannot write PATH: reason" for a link the rule refuses
// and for a loop of links.
std::string followOutputLinks(const std::string& path);

}  // namespace vodrin::render
