#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "Commands.h"
#include "OutputFormat.h"
#include "Spelling.h"
#include "UsageError.h"

#ifdef VODRIN_HAVE_VALIDATE
#include "ValidateCommand.h"
#endif

#ifndef VODRIN_VERSION
#define VODRIN_VERSION "unknown"
#endif

namespace vodrin::render {

namespace {

int helpCommand(int, char**) {
    std::fputs(usageText().c_str(), stdout);
    return kExitOk;
}

#ifdef VODRIN_HAVE_VALIDATE
int validateCommand(int argc, char** argv) {
    return vodrinValidateMain(argc, argv);
}
#endif

const Subcommand* findSubcommand(const char* name) {
    for (const Subcommand& command : subcommands())
        if (std::strcmp(command.name, name) == 0) return &command;
    return nullptr;
}

bool pathExists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

// A first word that is no command, names no file and does not look like a
// file name ("paramss", "screnshot") is a mistyped command, not an input.
void refuseUnknownCommand(const char* word) {
    if (word[0] == '-' || pathExists(word) || std::strpbrk(word, "./") != nullptr) return;
    std::vector<std::string> names;
    for (const Subcommand& command : subcommands()) names.push_back(command.name);
    throw UsageError("unknown command \"" + std::string(word) + "\"" + didYouMean(word, names));
}

std::string formatList() {
    std::string list;
    for (const std::string& name : writableContainers()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::string versionText() {
    return std::string("vodrin-render ") + VODRIN_VERSION + "\n";
}

const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> kCommands = {
        {"render", renderCommand, "render an audio file (or the demo signal) through a plug-in"},
        {"info", infoCommand, "print a plug-in's identity, parameters and state chunk"},
        {"params", paramsCommand, "print every parameter's name, label, display and properties"},
        {"chunk", chunkCommand, "print the plug-in's state chunk in hex"},
        {"screenshot", screenshotCommand, "open the plug-in's editor and save it as a PNG"},
        {"response", responseCommand, "plot the plug-in's frequency response as a PNG"},
        {"bench", benchCommand, "time the plug-in on generated audio"},
#ifdef VODRIN_HAVE_VALIDATE
        {"validate", validateCommand, "check a plug-in against the VST 2.4 interface"},
#endif
        {"help", helpCommand, "print this text"},
    };
    return kCommands;
}

std::string usageText() {
    std::string text = "Usage: vodrin-render [COMMAND] [OPTIONS] [FILE]\n"
                       "A command-line VST 2.4 host for Linux: loads any VST 2.4 plug-in (.so).\n"
                       "\n"
                       "Commands (render when none is named):\n";
    for (const Subcommand& command : subcommands()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %s\n", command.name, command.summary);
        text += line;
    }
    text += "\n"
            "  vodrin-render [render] [OPTIONS] [INPUT]\n"
            "      INPUT is a WAV, FLAC, AIFF or Ogg file. The output's container\n"
            "      follows its extension (" +
            formatList() +
            ")\n"
            "      or --format; the sample format, rate, channel count and length\n"
            "      follow the input. Without INPUT a built-in demo (noise bursts, then\n"
            "      a sine sweep from 20 Hz to 20 kHz) is rendered, to demo.wav unless\n"
            "      -o names another file.\n"
            "  vodrin-render info|params|chunk [OPTIONS] [PLUGIN]\n"
            "  vodrin-render screenshot PLUGIN -o FILE.png [--param NAME=VALUE ...]\n"
            "      [--idle-ms N] [--pointer X,Y]\n"
            "  vodrin-render response PLUGIN -o FILE.png [--rate HZ] [--length N]\n"
            "      [--setting \"NAME=V,NAME=V\" ...] [--phase] [--csv FILE] [--range LOW:HIGH]\n"
            "  vodrin-render bench PLUGIN [--rate HZ] [--block N] [--channels C]\n"
            "      [--param ...] [--seconds S] [--repeats N] [--double]\n"
            "      (vodrin-render COMMAND --help: that command's options)\n"
            "\n"
            "Options:\n"
            "  -p, --plugin FILE       the plug-in .so (default: ~/.vst/vodrin-filter.so,\n"
            "                          then the one in the build tree)\n"
            "  -o, --output FILE       output audio file (required with INPUT; demo.wav\n"
            "                          for the demo)\n"
            "      --format NAME       the output's container whatever its extension\n"
            "  -b, --block N           block size in frames, 1 to 65536 (default 512)\n"
            "  -r, --rate HZ           sample rate for the demo and for info (default 44100)\n"
            "      --double            process in double precision (refused when the\n"
            "                          plug-in cannot)\n"
            "      --param NAME=VALUE  set a parameter, by name or index (repeatable), to\n"
            "                          a normalised value from 0 to 1 (\"EQ Gain=0.3\") or\n"
            "                          to the plug-in's own text for it (\"EQ Gain=6 dB\",\n"
            "                          \"Active=Off\"; \"EQ Gain:=6\" for a bare number)\n"
            "      --chunk FILE        restore this state chunk first\n"
            "      --save-chunk FILE   store the state chunk afterwards\n"
            "      --compensate-latency\n"
            "                          drop the plug-in's first initialDelay output frames\n"
            "                          and flush its tail, so output lines up with input\n"
            "      --gain DB           scale the output by DB decibels before writing\n"
            "      --normalize DB      scale the whole output so its peak is DB dBFS\n"
            "                          (rendered first into a scratch file beside it)\n"
            "      --allow-truncated   render an input that ends before its header says\n"
            "                          (refused otherwise)\n"
            "  -h, --help              print this text\n"
            "      --version           print the version\n"
            "\n"
            "Channels: a mono file feeds every plug-in input and is written from the\n"
            "plug-in's first output; a file with more channels feeds the inputs one to\n"
            "one (spare inputs get silence) and is written from the same outputs. A file\n"
            "with more channels than the plug-in has inputs or outputs is refused.\n"
            "\n"
            "Files: no output may be a file the command reads (the input, the plug-in,\n"
            "the chunk) or another output. Each output is written under a temporary\n"
            "name beside it and takes its name only when complete.\n"
            "\n"
            "A render whose output reaches full scale says how many samples did and\n"
            "the peak level.\n"
            "\n"
            "Exit codes: 0 done, 1 failed (file or plug-in), 2 wrong command line\n"
            "(unknown command, option or parameter, a bad value, a file clash).\n";
    return text;
}

int runTool(int argc, char** argv) {
    try {
        if (argc >= 2) {
            if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
                return helpCommand(0, nullptr);
            if (std::strcmp(argv[1], "--version") == 0) {
                std::fputs(versionText().c_str(), stdout);
                return kExitOk;
            }
            if (const Subcommand* command = findSubcommand(argv[1])) {
                std::vector<char*> arguments(argv + 1, argv + argc);
                arguments.push_back(nullptr);
                return command->run(argc - 1, arguments.data());
            }
            refuseUnknownCommand(argv[1]);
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
