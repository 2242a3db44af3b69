/*
 * Parses the command lines of the two commands that write a picture. A shared loop in
 * parseArguments handles the plug-in's name and --help, and hands other options to a callback that
 * stores them in the command's own structure. The callback answers false for a name it doesn't
 * know, which becomes a UsageError. The required output is checked only after the loop, since
 * options come in any order.
 */
#include "PlotOptions.h"

#include <functional>

#include "ArgumentScanner.h"
#include "Fft.h"

namespace vodrin::render {

namespace {

// Both commands name the plug-in as their one positional word.
void parseArguments(int argc, char** argv, std::string& plugin, bool& help,
                    const std::function<bool(const std::string&, ArgumentScanner&)>& option) {
  ArgumentScanner args(argc, argv);
  while (args.next()) {
    const std::string& argument = args.word();
    if (!args.isOption()) {
      // The plug-in may come as a bare word or through -p, but just once. This catches a bare word
      // after either form; the -p branch below catches the reverse order.
      if (!plugin.empty()) throw UsageError("unexpected argument " + argument);
      plugin = argument;
    } else if (argument == "-h" || argument == "--help") {
      args.noValue();
      help = true;
    } else if (argument == "-p" || argument == "--plugin") {
      if (!plugin.empty()) throw UsageError("the plug-in is named twice");
      plugin = args.value();
    } else if (!option(argument, args)) {
      throw UsageError("unknown option " + argument);
    }
  }
}

// Help is exempt, so "--help" alone works without an output file.
void requireOutput(const std::string& output, bool help) {
  if (!help && output.empty()) throw UsageError("-o FILE.png is required");
}

}  // namespace

// Splits at commas and leaves each part to parseParameterSetting, so "A=0.5,B=1" gives two
// parameters in that order. A comma can't be part of a name here. The whole text is kept as it was
// given.
ResponseSetting parseResponseSetting(const std::string& text) {
  ResponseSetting setting;
  setting.text = text;
  size_t start = 0;
  // The test is <= so that an empty part is still parsed and refused. For "A=1," the second round
  // starts at 4, which equals the size, and the empty part throws; empty text throws the same way
  // in the first round.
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
                 [&](const std::string& name, ArgumentScanner& args) {
                   if (name == "-o" || name == "--output") options.output = args.value();
                   else if (name == "--param") options.parameters.push_back(parseParameterSetting(args.value()));
                   else if (name == "--idle-ms") options.idleMs = parseWhole(name, args.value(), 0, kMaxIdleMs);
                   else if (name == "--pointer") {
                     const std::string value = args.value();
                     const size_t comma = value.find(',');
                     if (comma == std::string::npos)
                       throw UsageError("--pointer expects X,Y, not " + value);
                     // The first comma splits the value, so "10,20" gives x 10 and y 20.
                     // pointerGiven is set only after both numbers have parsed.
                     options.pointerX = parseWhole(name, value.substr(0, comma), 0, 32767);
                     options.pointerY = parseWhole(name, value.substr(comma + 1), 0, 32767);
                     options.pointerGiven = true;
                   } else return false;
                   return true;
                 });
  requireOutput(options.output, options.help);
  return options;
}

ResponseOptions parseResponseOptions(int argc, char** argv) {
  ResponseOptions options;
  parseArguments(argc, argv, options.plugin, options.help,
                 [&](const std::string& name, ArgumentScanner& args) {
                   if (name == "-o" || name == "--output") options.output = args.value();
                   else if (name == "-r" || name == "--rate") options.sampleRate = parseWhole(name, args.value(), 1000, 768000);
                   else if (name == "--length") {
                     options.length = parseWhole(name, args.value(), kMinResponseLength, kMaxResponseLength);
                     // A length can lie within the limits and still be refused: 300 is between 256
                     // and 4194304 but is no power of two, while 512 passes.
                     if (!isPowerOfTwo(static_cast<size_t>(options.length)))
                       throw UsageError("--length expects a power of two, not " + std::to_string(options.length));
                   } else if (name == "--setting") options.settings.push_back(parseResponseSetting(args.value()));
                   else if (name == "--phase") {
                     args.noValue();
                     options.phase = true;
                   } else if (name == "--csv") options.csv = args.value();
                   else return false;
                   return true;
                 });
  requireOutput(options.output, options.help);
  return options;
}

}  // namespace vodrin::render
