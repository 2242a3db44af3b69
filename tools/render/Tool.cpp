#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "Commands.h"
#include "Options.h"

#ifdef VODRIN_HAVE_VALIDATE
#include "ValidateCommand.h"
#endif

namespace vodrin::render {

namespace {

int helpCommand(int, char**) {
  std::fputs(usageText().c_str(), stdout);
  return kExitOk;
}

#ifdef VODRIN_HAVE_VALIDATE
int validateCommand(int argc, char** argv) { return vodrinValidateMain(argc, argv); }
#endif

const Subcommand* findSubcommand(const char* name) {
  for (const Subcommand& command : subcommands())
    if (std::strcmp(command.name, name) == 0) return &command;
  return nullptr;
}

}  // namespace

const std::vector<Subcommand>& subcommands() {
  static const std::vector<Subcommand> kCommands = {
      {"render", renderCommand, "render an audio file (or the demo signal) through a plug-in"},
      {"info", infoCommand, "print a plug-in's identity, parameters and state chunk"},
      {"params", paramsCommand, "print every parameter's name, label, display and properties"},
      {"chunk", chunkCommand, "print the plug-in's state chunk in hex"},
      {"screenshot", screenshotCommand, "open the plug-in's editor and save it as a PNG"},
      {"response", responseCommand, "plot the plug-in's frequency response as a PNG"},
#ifdef VODRIN_HAVE_VALIDATE
      {"validate", validateCommand, "check a plug-in against the VST 2.4 interface"},
#endif
      {"help", helpCommand, "print this text"},
  };
  return kCommands;
}

std::string usageText() {
  std::string text =
      "Usage: vodrin-render [COMMAND] [OPTIONS] [FILE]\n"
      "A command-line VST 2.4 host for Linux: loads any VST 2.4 plug-in (.so).\n"
      "\n"
      "Commands (render when none is named):\n";
  for (const Subcommand& command : subcommands()) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-10s %s\n", command.name, command.summary);
    text += line;
  }
  text +=
      "\n"
      "  vodrin-render [render] [OPTIONS] [INPUT]\n"
      "      INPUT is a WAV, FLAC or AIFF file; the output keeps its format, sample\n"
      "      format, rate, channel count and length. Without INPUT a built-in demo\n"
      "      (noise bursts, then a sine sweep from 20 Hz to 20 kHz) is rendered to a\n"
      "      24-bit WAV file.\n"
      "  vodrin-render info|params|chunk [OPTIONS] [PLUGIN]\n"
      "  vodrin-render screenshot PLUGIN -o FILE.png [--param NAME=VALUE ...]\n"
      "      [--idle-ms N] [--pointer X,Y]\n"
      "  vodrin-render response PLUGIN -o FILE.png [--rate HZ] [--length N]\n"
      "      [--setting \"NAME=V,NAME=V\" ...] [--phase] [--csv FILE]\n"
      "      (vodrin-render screenshot --help, response --help: their options)\n"
      "\n"
      "Options:\n"
      "  -p, --plugin FILE       the plug-in .so (default: ~/.vst/vodrin-filter.so,\n"
      "                          then the one in the build tree)\n"
      "  -o, --output FILE       output audio file (required with INPUT; demo.wav\n"
      "                          for the demo)\n"
      "  -b, --block N           block size in frames, 1 to 65536 (default 512)\n"
      "  -r, --rate HZ           sample rate for the demo and for info (default 44100)\n"
      "      --double            process in double precision (refused when the\n"
      "                          plug-in cannot)\n"
      "      --param NAME=VALUE  set a parameter, by name or index, to a normalised\n"
      "                          value from 0 to 1 (repeatable)\n"
      "      --chunk FILE        restore this state chunk first\n"
      "      --save-chunk FILE   store the state chunk afterwards\n"
      "      --compensate-latency\n"
      "                          drop the plug-in's first initialDelay output frames\n"
      "                          and flush its tail, so output lines up with input\n"
      "  -h, --help              print this text\n"
      "\n"
      "Channels: a mono file feeds every plug-in input and is written from the\n"
      "plug-in's first output; a file with more channels feeds the inputs one to\n"
      "one (spare inputs get silence) and is written from the same outputs. A file\n"
      "with more channels than the plug-in has inputs or outputs is refused.\n"
      "\n"
      "Exit codes: 0 done, 1 failed (file or plug-in), 2 wrong command line.\n";
  return text;
}

int runTool(int argc, char** argv) {
  try {
    if (argc >= 2) {
      if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return helpCommand(0, nullptr);
      if (const Subcommand* command = findSubcommand(argv[1])) {
        std::vector<char*> arguments(argv + 1, argv + argc);
        arguments.push_back(nullptr);
        return command->run(argc - 1, arguments.data());
      }
    }
    return renderCommand(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "vodrin-render: %s\nTry 'vodrin-render --help'.\n", error.what());
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vodrin-render: out of memory\n");
    return kExitFailure;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vodrin-render: error: %s\n", error.what());
    return kExitFailure;
  } catch (...) {
    std::fprintf(stderr, "vodrin-render: error: unexpected failure\n");
    return kExitFailure;
  }
}

}  // namespace vodrin::render
