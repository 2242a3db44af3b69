/*
 * Reads argv once, left to right, and collects what it finds in an Options value that starts from
 * the defaults in the header. ArgumentScanner yields the words; parseOptions sorts them into
 * positionals, flags and valued options, and a mistake leaves by UsageError. A later use of a
 * single-valued option replaces the earlier one, while --param entries accumulate in order.
 */
#include "Options.h"

#include "ArgumentScanner.h"

namespace vodrin::render {

ParameterSetting parseParameterSetting(const std::string& text) {
  // The last '=' splits the text, so a name may contain one: "a=b=0.5" gives the name "a=b" and
  // the value 0.5.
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
  ArgumentScanner args(argc, argv);
  while (args.next()) {
    if (!args.isOption()) {
      options.positional.push_back(args.word());
      continue;
    }
    const std::string& argument = args.word();
    // noValue runs before the target is set, as a switch takes no value.
    auto flag = [&](bool& target) {
      args.noValue();
      target = true;
    };

    if (argument == "-h" || argument == "--help") flag(options.help);
    else if (argument == "-p" || argument == "--plugin") options.plugin = args.value();
    else if (argument == "-o" || argument == "--output") options.output = args.value();
    else if (argument == "-b" || argument == "--block") options.blockSize = parseWhole("--block", args.value(), 1, kMaxBlockSize);
    else if (argument == "-r" || argument == "--rate") {
      options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
      // Recorded separately because a typed 44100 looks the same as the default; renderCommand
      // refuses --rate with an input file.
      options.sampleRateGiven = true;
    } else if (argument == "--double") flag(options.doublePrecision);
    else if (argument == "--compensate-latency") flag(options.compensateLatency);
    else if (argument == "--param") options.parameters.push_back(parseParameterSetting(args.value()));
    else if (argument == "--chunk") options.chunkIn = args.value();
    else if (argument == "--save-chunk") options.chunkOut = args.value();
    else throw UsageError("unknown option " + argument);
  }
  return options;
}

}  // namespace vodrin::render
