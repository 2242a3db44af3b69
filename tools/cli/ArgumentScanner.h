// SPDX-License-Identifier: ISC
// Walks a subcommand's words one at a time: options as "--name value" or
// "--name=value" (short ones as "-x value" or "-xvalue"), positional words
// ("-" among them: standard input or output), and "--" after which every
// word is positional. With an option table, an option that takes a value and
// is not marked repeatable may be given once. Shared by every subcommand's parser
// so that they all read a command line the same way.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "OptionTable.h"

namespace vodrin::render {

class ArgumentScanner {
public:
    // Scans argv[1..argc-1].
    ArgumentScanner(int argc, char** argv) : argc(argc), argv(argv) {}
    // The same, taking only the options in `table`: next() throws UsageError
    // "unknown option X" (with the nearest listed one) for any other, and
    // "X is given twice" for a single-valued option met again.
    ArgumentScanner(int argc, char** argv, const OptionTable& table)
        : argc(argc), argv(argv), table(&table) {}

    // Moves to the next word; false when there is none.
    bool next();
    bool isOption() const { return option; }
    // The option's name (without "=value"), or the positional word.
    const std::string& word() const { return current; }
    // True when the current option is one of `names` ("-o", "--output").
    bool is(std::initializer_list<const char*> names) const;
    // The option's value: the inline one or the next word. Throws UsageError when missing.
    std::string value();
    // For an option without a value; throws UsageError when it was given "=value".
    bool flag() const;
    void noValue() const { flag(); }
    // Throws UsageError "unknown option X", with the nearest of `known` as a hint.
    [[noreturn]] void unknownOption(const std::vector<std::string>& known) const;
    // For a parser that met an option its table lists but it does not read:
    // a fault of the program, not of the command line (throws std::logic_error).
    [[noreturn]] void unhandledOption() const;

private:
    void splitAttachedValue();
    void refuseRepeat(const OptionEntry& entry);

    int argc;
    char** argv;
    const OptionTable* table = nullptr;
    int index = 0;
    bool onlyPositional = false;
    bool option = false;
    bool hasInlineValue = false;
    std::string current;
    std::string inlineValue;
    std::vector<const OptionEntry*> seen;  // single-valued options met so far
};

// A finite number, or UsageError naming the option.
double parseNumber(const std::string& option, const std::string& text);
// A whole number from low to high, or UsageError naming the option.
int parseWhole(const std::string& option, const std::string& text, int low, int high);
// True when all of `text` reads as one number (finite or not).
bool looksNumeric(const std::string& text);

}  // namespace vodrin::render
