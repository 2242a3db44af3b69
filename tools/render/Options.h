// The command line shared by the subcommands: options in any order, either
// "--name value" or "--name=value", positional arguments kept in order.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vodrin::render {

// A mistake on the command line; the tool answers it with exit code 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

struct ParameterSetting {
  std::string name;  // a parameter name or a decimal index
  float value = 0.0f;
};

struct Options {
  std::string plugin;
  std::string output;
  int blockSize = 512;
  double sampleRate = 44100.0;  // the demo's and the inspecting commands' rate
  bool sampleRateGiven = false;
  bool doublePrecision = false;
  bool compensateLatency = false;
  bool help = false;
  std::vector<ParameterSetting> parameters;
  std::string chunkIn;
  std::string chunkOut;
  std::vector<std::string> positional;
};

constexpr int kMaxBlockSize = 65536;

// Parses argv[1..argc-1]. Throws UsageError naming the offending argument.
Options parseOptions(int argc, char** argv);

// "NAME=VALUE" with VALUE a normalised number in [0, 1].
ParameterSetting parseParameterSetting(const std::string& text);

}  // namespace vodrin::render
