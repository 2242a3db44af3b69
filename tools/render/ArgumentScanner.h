// Walks a subcommand's words one at a time: options as "--name value" or
// "--name=value" (short ones as "-x value"), positional words, and "--"
// after which every word is positional. Shared by every subcommand's parser
// so that they all read a command line the same way.
#pragma once

#include <string>

namespace vodrin::render {

class ArgumentScanner {
 public:
  // Scans argv[1..argc-1].
  ArgumentScanner(int argc, char** argv) : argc(argc), argv(argv) {}

  // Moves to the next word; false when there is none.
  bool next();
  bool isOption() const { return option; }
  // The option's name (without "=value"), or the positional word.
  const std::string& word() const { return current; }
  // The option's value: the inline one or the next word. Throws UsageError when missing.
  std::string value();
  // Throws UsageError when the option was given an inline value it does not take.
  void noValue() const;

 private:
  int argc;
  char** argv;
  int index = 0;
  bool onlyPositional = false;
  bool option = false;
  bool hasInlineValue = false;
  std::string current;
  std::string inlineValue;
};

// A finite number, or UsageError naming the option.
double parseNumber(const std::string& option, const std::string& text);
// A whole number from low to high, or UsageError naming the option.
int parseWhole(const std::string& option, const std::string& text, int low, int high);

}  // namespace vodrin::render
