// SPDX-License-Identifier: ISC
// vodrin-render's man page and its bash completion, made from the same
// command and option tables as --help, so that the three always agree.
#pragma once

#include <string>

namespace vodrin::render {

// The man page, in roff (man(7)).
std::string manPage();

// A bash completion script for vodrin-render: commands, each command's
// options, validator groups after --only (comma lists too) and, after
// --param or --setting, the parameter names of the plug-in named so far.
std::string bashCompletion();

}  // namespace vodrin::render
