#include "PlotOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "Fft.h"

namespace vodrin::render {

namespace {

// Both commands share one loop: "--name value" or "--name=value", and the
// plug-in as the one positional argument.
void parseArguments(int argc, char** argv, std::string& plugin, bool& help,
                    const std::function<bool(const std::string&, const std::function<std::string()>&,
                                             bool hasInlineValue)>& option) {
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.size() < 2 || argument[0] != '-') {
      if (!plugin.empty()) throw UsageError("unexpected argument " + argument);
      plugin = argument;
      continue;
    }
    std::string inlineValue;
    bool hasInlineValue = false;
    const size_t equals = argument.find('=');
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      inlineValue = argument.substr(equals + 1);
      hasInlineValue = true;
      argument.resize(equals);
    }
    const std::function<std::string()> value = [&]() -> std::string {
      if (hasInlineValue) return inlineValue;
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    if (argument == "-h" || argument == "--help") {
      if (hasInlineValue) throw UsageError(argument + " takes no value");
      help = true;
    } else if (argument == "-p" || argument == "--plugin") {
      if (!plugin.empty()) throw UsageError("the plug-in is named twice");
      plugin = value();
    } else if (!option(argument, value, hasInlineValue)) {
      throw UsageError("unknown option " + argument);
    }
  }
}

double parseNumber(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
    throw UsageError(option + " expects a number, not \"" + text + "\"");
  return value;
}

int parseWhole(const std::string& option, const std::string& text, int low, int high) {
  const double value = parseNumber(option, text);
  if (value != std::floor(value) || value < low || value > high)
    throw UsageError(option + " expects a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not \"" + text + "\"");
  return static_cast<int>(value);
}

void requireOutput(const std::string& output, bool help) {
  if (!help && output.empty()) throw UsageError("-o FILE.png is required");
}

}  // namespace

ResponseSetting parseResponseSetting(const std::string& text) {
  ResponseSetting setting;
  setting.text = text;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    setting.parameters.push_back(parseParameterSetting(part));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return setting;
}

ScreenshotOptions parseScreenshotOptions(int argc, char** argv) {
  ScreenshotOptions options;
  parseArguments(argc, argv, options.plugin, options.help,
                 [&](const std::string& name, const std::function<std::string()>& value, bool) {
                   if (name == "-o" || name == "--output") options.output = value();
                   else if (name == "--param") options.parameters.push_back(parseParameterSetting(value()));
                   else if (name == "--idle-ms") options.idleMs = parseWhole(name, value(), 0, kMaxIdleMs);
                   else return false;
                   return true;
                 });
  requireOutput(options.output, options.help);
  return options;
}

ResponseOptions parseResponseOptions(int argc, char** argv) {
  ResponseOptions options;
  parseArguments(argc, argv, options.plugin, options.help,
                 [&](const std::string& name, const std::function<std::string()>& value, bool hasInlineValue) {
                   if (name == "-o" || name == "--output") options.output = value();
                   else if (name == "-r" || name == "--rate") options.sampleRate = parseWhole(name, value(), 1000, 768000);
                   else if (name == "--length") {
                     options.length = parseWhole(name, value(), kMinResponseLength, kMaxResponseLength);
                     if (!isPowerOfTwo(static_cast<size_t>(options.length)))
                       throw UsageError("--length expects a power of two, not " + std::to_string(options.length));
                   } else if (name == "--setting") options.settings.push_back(parseResponseSetting(value()));
                   else if (name == "--phase") {
                     if (hasInlineValue) throw UsageError("--phase takes no value");
                     options.phase = true;
                   } else if (name == "--csv") options.csv = value();
                   else return false;
                   return true;
                 });
  requireOutput(options.output, options.help);
  return options;
}

}  // namespace vodrin::render
