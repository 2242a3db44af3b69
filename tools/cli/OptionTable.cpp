// SPDX-License-Identifier: ISC
#include "OptionTable.h"

namespace vodrin::render {

namespace {

// Finds options by either spelling and renders the table as usage text. Entries without help are
// still found by findOption(), but listed() keeps them out of both the hint names and the usage
// text.
constexpr size_t kHelpColumn = 26;

bool listed(const OptionEntry& option) {
    return option.help != nullptr;
}

}  // namespace

const OptionEntry* findOption(const OptionTable& table, const std::string& word) {
    // The result points into the table, so it lasts only as long as the table is neither changed
    // nor destroyed.
    for (const OptionEntry& option : table)
        if (word == option.longName || (option.shortName != nullptr && word == option.shortName))
            return &option;
    return nullptr;
}

std::vector<std::string> listedOptionNames(const OptionTable& table) {
    std::vector<std::string> names;
    for (const OptionEntry& option : table)
        if (listed(option)) names.emplace_back(option.longName);
    return names;
}

std::string formatOptions(const OptionTable& table) {
    const std::string indent(kHelpColumn, ' ');
    std::string text;
    for (const OptionEntry& option : table) {
        if (!listed(option)) continue;
        // Six spaces match the width of "  -o, ", which keeps the long names aligned.
        std::string line = option.shortName != nullptr ? std::string("  ") + option.shortName + ", "
                                                       : std::string("      ");
        line += option.longName;
        // "  -o, --output FILE" is 19 characters and is padded to 26; a line of 25 or more sends
        // its help to the next line.
        if (option.valueName != nullptr) line += std::string(" ") + option.valueName;
        // At least two spaces between the name and its help.
        if (line.size() + 2 <= kHelpColumn)
            line.resize(kHelpColumn, ' ');
        else
            line += "\n" + indent;
        const std::string help = option.help;
        // Runs once per help line, so "a\nb" gives two lines, both starting at the help column.
        for (size_t start = 0;;) {
            const size_t end = help.find('\n', start);
            line += help.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos) break;
            line += "\n" + indent;
            start = end + 1;
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace vodrin::render
