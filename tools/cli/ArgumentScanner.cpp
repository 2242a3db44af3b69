// SPDX-License-Identifier: ISC
#include "ArgumentScanner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Spelling.h"
#include "UsageError.h"

namespace vodrin::render {

// Takes one word of argv per call and leaves its parts in `current`, `option` and the inline
// value, which is(), value() and flag() then read. With a table, an option is split, looked up and
// checked for repetition before next() returns, so a bad one throws here and not in the caller's
// parser. value() may consume the following word, so call it once per option. parseNumber() and
// parseWhole() then turn the text into checked numbers.
bool ArgumentScanner::next() {
    while (++index < argc) {
        current = argv[index];
        hasInlineValue = false;
        inlineValue.clear();
        // "-5" counts as an option here, yet "--gain -5" works because value() takes the next word
        // without classifying it.
        option = !onlyPositional && current.size() >= 2 && current[0] == '-';
        if (option && current == "--") {
            onlyPositional = true;
            continue;
        }
        const size_t equals = current.find('=');
        // Cuts at the first '=' only: "--param=a=b" becomes "--param" with the value "a=b".
        if (option && current.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            inlineValue = current.substr(equals + 1);
            hasInlineValue = true;
            current.resize(equals);
        }
        if (option && table != nullptr) {
            // Must come before the lookup: "-pFILE" as a whole is not a name in the table.
            splitAttachedValue();
            const OptionEntry* entry = findOption(*table, current);
            if (entry == nullptr) unknownOption(listedOptionNames(*table));
            refuseRepeat(*entry);
        }
        return true;
    }
    return false;
}

// "-pFILE" is "-p FILE" when -p takes a value, as getopt reads it.
void ArgumentScanner::splitAttachedValue() {
    if (current.size() <= 2 || current[1] == '-') return;
    const OptionEntry* entry = findOption(*table, current.substr(0, 2));
    // Left whole, so next() looks up the word as it was typed.
    if (entry == nullptr || entry->valueName == nullptr) return;
    inlineValue = current.substr(2);
    hasInlineValue = true;
    current.resize(2);
}

void ArgumentScanner::refuseRepeat(const OptionEntry& entry) {
    if (entry.valueName == nullptr || entry.repeatable) return;
    // Compares entry addresses, so "-o a --output b" is a repeat too. The table must therefore
    // stay alive and unchanged while scanning.
    for (const OptionEntry* given : seen)
        if (given == &entry)
            throw UsageError(std::string(entry.longName) + " is given twice; give it once");
    seen.push_back(&entry);
}

bool ArgumentScanner::is(std::initializer_list<const char*> names) const {
    if (!option) return false;
    for (const char* name : names)
        if (current == name) return true;
    return false;
}

std::string ArgumentScanner::value() {
    // "--name=" yields an empty value here, not an error.
    if (hasInlineValue) return inlineValue;
    if (index + 1 >= argc) throw UsageError(current + " needs a value");
    return argv[++index];
}

bool ArgumentScanner::flag() const {
    if (hasInlineValue) throw UsageError(current + " takes no value");
    return true;
}

void ArgumentScanner::unknownOption(const std::vector<std::string>& known) const {
    throw UsageError("unknown option " + current + didYouMean(current, known));
}

void ArgumentScanner::unhandledOption() const {
    throw std::logic_error("option " + current + " is listed but not read");
}

bool looksNumeric(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" ends early and fails.
    return end == text.c_str() + text.size();
}

double parseNumber(const std::string& option, const std::string& text) {
    // strtod signals a range error through errno but does not reset it on success.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
        !std::isfinite(value))
        throw UsageError(option + " expects a number, not \"" + text + "\"");
    return value;
}

int parseWhole(const std::string& option, const std::string& text, int low, int high) {
    const double value = parseNumber(option, text);
    // Tested as a double, because converting an out-of-range double to int is undefined. "1e2"
    // passes as 100, "2.5" fails.
    if (value != std::floor(value) || value < low || value > high)
        throw UsageError(option + " expects a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    return static_cast<int>(value);
}

}  // namespace vodrin::render
