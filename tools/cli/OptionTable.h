// SPDX-License-Identifier: ISC
// A command's options as one table: the scanner accepts what it lists, the
// "did you mean" hints come from it and the command's usage text is printed
// from it, so the options and their help cannot drift apart.
#pragma once

#include <string>
#include <vector>

namespace vodrin::render {

struct OptionEntry {
    const char* shortName;  // "-o", or nullptr
    const char* longName;   // "--output"
    const char* valueName;  // "FILE", or nullptr for an option without a value
    // What it does; '\n' starts a continuation line. nullptr: accepted but not
    // listed (an option the command only refuses with a reason, or one for
    // the tool's own use).
    const char* help;
    // May be given more than once (--param); any other option that takes a
    // value is refused the second time, rather than one silently winning.
    bool repeatable = false;
};

using OptionTable = std::vector<OptionEntry>;

// The table entry named `word` ("-o" or "--output"), or nullptr.
const OptionEntry* findOption(const OptionTable& table, const std::string& word);

// The long names of the listed options, for spelling hints.
std::vector<std::string> listedOptionNames(const OptionTable& table);

// One line per listed option ("  -o, --output FILE       the output"), the
// help starting at a fixed column, or on the next line when the name is wider.
std::string formatOptions(const OptionTable& table);

}  // namespace vodrin::render
