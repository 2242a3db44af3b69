#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vodrin::render {

namespace {

double parseNumber(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
    throw UsageError(option + " expects a number, not \"" + text + "\"");
  return value;
}

int parseBlockSize(const std::string& text) {
  const double value = parseNumber("--block", text);
  if (value != std::floor(value) || value < 1 || value > kMaxBlockSize)
    throw UsageError("--block expects a whole number from 1 to " + std::to_string(kMaxBlockSize) + ", not \"" +
                     text + "\"");
  return static_cast<int>(value);
}

double parseSampleRate(const std::string& text) {
  const double value = parseNumber("--rate", text);
  if (value != std::floor(value) || value < 1000 || value > 768000)
    throw UsageError("--rate expects a whole number of Hz from 1000 to 768000, not \"" + text + "\"");
  return value;
}

}  // namespace

ParameterSetting parseParameterSetting(const std::string& text) {
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError("--param expects NAME=VALUE, not \"" + text + "\"");
  ParameterSetting setting;
  setting.name = text.substr(0, equals);
  const double value = parseNumber("--param " + setting.name, text.substr(equals + 1));
  if (value < 0.0 || value > 1.0)
    throw UsageError("--param " + setting.name + " expects a normalised value from 0 to 1, not " +
                     text.substr(equals + 1));
  setting.value = static_cast<float>(value);
  return setting;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  bool onlyPositional = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (onlyPositional || argument.size() < 2 || argument[0] != '-') {
      options.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyPositional = true;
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
    auto value = [&]() -> std::string {
      if (hasInlineValue) return inlineValue;
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    auto flag = [&](bool& target) {
      if (hasInlineValue) throw UsageError(argument + " takes no value");
      target = true;
    };

    if (argument == "-h" || argument == "--help") flag(options.help);
    else if (argument == "-p" || argument == "--plugin") options.plugin = value();
    else if (argument == "-o" || argument == "--output") options.output = value();
    else if (argument == "-b" || argument == "--block") options.blockSize = parseBlockSize(value());
    else if (argument == "-r" || argument == "--rate") {
      options.sampleRate = parseSampleRate(value());
      options.sampleRateGiven = true;
    } else if (argument == "--double") flag(options.doublePrecision);
    else if (argument == "--compensate-latency") flag(options.compensateLatency);
    else if (argument == "--param") options.parameters.push_back(parseParameterSetting(value()));
    else if (argument == "--chunk") options.chunkIn = value();
    else if (argument == "--save-chunk") options.chunkOut = value();
    else throw UsageError("unknown option " + argument);
  }
  return options;
}

}  // namespace vodrin::render
