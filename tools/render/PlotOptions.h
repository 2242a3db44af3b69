// Command lines of the screenshot and response subcommands.
#pragma once

#include <string>
#include <vector>

#include "Options.h"

namespace vodrin::render {

struct ScreenshotOptions {
  std::string plugin;
  std::string output;
  std::vector<ParameterSetting> parameters;
  int idleMs = 500;
  // Where the pointer rests over the editor while it draws (x, y), if given.
  bool pointerGiven = false;
  int pointerX = 0;
  int pointerY = 0;
  bool help = false;
};

// One curve: the parameter values it is measured at and the text it was given as.
struct ResponseSetting {
  std::string text;
  std::vector<ParameterSetting> parameters;
};

struct ResponseOptions {
  std::string plugin;
  std::string output;
  double sampleRate = 44100.0;
  int length = 16384;
  std::vector<ResponseSetting> settings;
  bool phase = false;
  std::string csv;
  bool help = false;
};

constexpr int kMaxIdleMs = 60000;
constexpr int kMinResponseLength = 256;
constexpr int kMaxResponseLength = 1 << 22;

// Both throw UsageError naming the offending argument.
ScreenshotOptions parseScreenshotOptions(int argc, char** argv);
ResponseOptions parseResponseOptions(int argc, char** argv);

// "NAME=V,NAME=V"; each value normalised in [0, 1].
ResponseSetting parseResponseSetting(const std::string& text);

}  // namespace vodrin::render
