// SPDX-License-Identifier: ISC
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Commands.h"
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
        {"presets", presetsCommand, "list the plug-in's factory presets"},
        {"screenshot", screenshotCommand, "open the plug-in's editor and save it as a PNG"},
        {"response", responseCommand, "plot the plug-in's frequency response as a PNG"},
        {"bench", benchCommand, "time the plug-in on generated audio"},
#ifdef VODRIN_HAVE_VALIDATE
        {"validate", validateCommand, "check a plug-in against the VST 2.4 interface"},
#endif
        {"help", helpCommand, "print this text (COMMAND --help: a command's own)"},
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
            "vodrin-render COMMAND --help prints that command's usage and options\n"
            "(vodrin-render render --help: rendering files and the demo).\n"
            "Every option takes \"--opt value\" and \"--opt=value\".\n"
            "\n"
            "  -h, --help              print this text\n"
            "      --version           print the version\n"
            "\n"
            "Exit codes: 0 done, 1 failed (file or plug-in), 2 wrong command line\n"
            "(unknown command, option or parameter, a bad value, a file clash).\n";
    return text;
}

int runTool(int argc, char** argv) {
    // The help a usage mistake points to: the named command's own.
    std::string helpCall = "vodrin-render --help";
    try {
        if (argc >= 2) {
            if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
                return helpCommand(0, nullptr);
            if (std::strcmp(argv[1], "--version") == 0) {
                std::fputs(versionText().c_str(), stdout);
                return kExitOk;
            }
            if (const Subcommand* command = findSubcommand(argv[1])) {
                helpCall = std::string("vodrin-render ") + command->name + " --help";
                std::vector<char*> arguments(argv + 1, argv + argc);
                arguments.push_back(nullptr);
                return command->run(argc - 1, arguments.data());
            }
            refuseUnknownCommand(argv[1]);
        }
        return renderCommand(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vodrin-render: %s\nTry '%s'.\n", error.what(), helpCall.c_str());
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
