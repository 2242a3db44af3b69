// SPDX-License-Identifier: ISC
// `vodrin-render validate PLUGIN.so [--strict] [--seed N] [--no-alloc]`: drives
// any VST 2.4 plug-in through its binary interface as demanding hosts do and
// prints one line per test (PASS, FAIL, SKIP, INFO) and the summary
// "N passed, N failed[, N skipped]". The exit status is 0 only without failures.
#pragma once

#include <string>
#include <vector>

#include "OptionTable.h"

namespace vodrin::validate {

// Every option the validator takes, with its help (the usage text, the man
// page and the shell completion are made from it).
const render::OptionTable& validateOptionTable();
// The usage text of `vodrin-render validate --help`.
std::string validateUsage();
// The names of the groups of checks, in the order they run.
std::vector<std::string> checkGroupNames();

}  // namespace vodrin::validate

// argv[0] is the program; a leading "validate" word is accepted and skipped.
int vodrinValidateMain(int argc, char** argv);
