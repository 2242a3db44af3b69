// SPDX-License-Identifier: ISC
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "Commands.h"
#include "InspectOptions.h"
#include "RenderOptions.h"
#include "ResponseOptions.h"
#include "ScreenshotOptions.h"
#include "Spelling.h"
#include "UsageError.h"

#ifdef VODRIN_HAVE_VALIDATE
#include "ValidateCommand.h"
#endif

#ifndef VODRIN_VERSION
// Turns a command line into one call of a subcommand, and its outcome into an exit code. runTool
// looks for a command word among the arguments, hands the matching table entry its words with the
// command's name moved to the front, and falls back to rendering when there is no command word.
// The table in subcommands() drives the lookup, the usage text, the spelling hints and the
// question of which options swallow the next word. Mistakes travel up as exceptions, which runTool
// turns into a message on stderr and an exit code.
#define VODRIN_VERSION "unknown"
#endif

namespace vodrin::render {

namespace {

#ifdef VODRIN_HAVE_VALIDATE
int validateCommand(int argc, char** argv) {
    return vodrinValidateMain(argc, argv);
}
#endif

// Directories count as existing. A dangling symbolic link counts as missing, since stat follows
// links, and so does a path that stat fails on for another reason.
bool pathExists(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const Subcommand& command : subcommands()) names.push_back(command.name);
    return names;
}

// A word that is no command, names no file and does not look like a file
// name ("paramss", "screnshot") is a mistyped command, not an input: when it
// comes first, or is near a command's name (after options, it may be the
// value of an option that was itself mistyped).
void refuseUnknownCommand(const char* word, bool first) {
    // "in.wav" passes because of its dot even when there is no such file, while "screnshot" goes
    // on to the next test. An empty word matches none of the three conditions, so as the first
    // argument it is refused as a command.
    if (word[0] == '-' || pathExists(word) || std::strpbrk(word, "./:") != nullptr) return;
    if (!first && nearestWord(word, commandNames()).empty()) return;
    throw UsageError("unknown command \"" + std::string(word) + "\"" +
                     didYouMean(word, commandNames()));
}

// Whether an option word consumes the next word as its value, in whichever
// command lists it (an option takes a value in every command or in none).
bool takesSeparateValue(const std::string& word) {
    if (word.compare(0, 2, "--") == 0) {
        // "--rate=48000" already holds its value, so the next word stays free; "--rate" goes on to
        // the table lookup.
        if (word.find('=') != std::string::npos) return false;
    } else if (word.size() != 2) {
        return false;  // "-pFILE"
    }
    // The command is not known yet at this point, so the first table that lists the option
    // decides. help has no table and is passed over.
    for (const Subcommand& command : subcommands()) {
        if (command.options == nullptr) continue;
        const OptionEntry* entry = findOption(command.options(), word);
        if (entry != nullptr) return entry->valueName != nullptr;
    }
    // An option in no table is taken to stand alone, so the word after it can still be found as
    // the first positional.
    return false;
}

// The first word among argv[1..argc-1] that is neither an option nor an
// option's value; -1 when there is none (or only after "--").
int firstPositional(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Everything after "--" is an operand, so no command word is looked for there.
        if (word == "--") return -1;
        // A lone "-" and an empty word are shorter than two characters and count as positional.
        if (word.size() < 2 || word[0] != '-') return i;
        // Steps over the value: in "-o render in.wav" the word "render" is the output's name, and
        // in.wav at index 3 is the result. A value missing at the end of the line just ends the
        // loop.
        if (takesSeparateValue(word)) ++i;
    }
    return -1;
}

// `vodrin-render help [COMMAND]`; options given with it change nothing.
int helpCommand(int argc, char** argv) {
    // argv[0] is the command's own name, or the program's when runTool answers a bare --help, so
    // the words start at 1.
    std::vector<char*> words;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') words.push_back(argv[i]);
    if (words.size() > 1) throw UsageError("help takes one command at most");
    // "help" and "help help" both print the general usage.
    if (words.empty() || std::strcmp(words.front(), "help") == 0) {
        std::fputs(usageText().c_str(), stdout);
        return kExitOk;
    }
    const Subcommand* command = findSubcommand(words.front());
    if (command == nullptr)
        throw UsageError("no command named \"" + std::string(words.front()) + "\"" +
                         didYouMean(words.front(), commandNames()));
    // run takes char**, so the option needs a writable array instead of a string literal. The null
    // closes the list as it does for main, and the count of 2 leaves it out.
    char help[] = "--help";
    char* arguments[] = {words.front(), help, nullptr};
    return command->run(2, arguments);
}

}  // namespace

// The manual page takes whatever follows the first space as the version, so the name in front must
// contain no space.
std::string versionText() {
    return std::string("vodrin-render ") + VODRIN_VERSION + "\n";
}

// Built on the first call and kept until the program ends, so pointers into it stay valid. Its
// order is also the order of the usage text, the manual page and the completion script.
const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> kCommands = {
        {"render", renderCommand, "render an audio file (or the demo) through a plug-in",
         renderOptionTable, "[PLUGIN] INPUT -o FILE [OPTIONS]"},
        {"demo", demoCommand, "render the built-in demo signal to demo.wav", demoOptionTable,
         "[PLUGIN] [-o FILE] [OPTIONS]"},
        {"info", infoCommand, "print a plug-in's identity, parameters and state chunk",
         inspectOptionTable, "[PLUGIN] [OPTIONS]"},
        {"params", paramsCommand, "print every parameter's name, label, display and properties",
         inspectOptionTable, "[PLUGIN] [OPTIONS]"},
        {"chunk", chunkCommand, "print the plug-in's state chunk in hex", inspectOptionTable,
         "[PLUGIN] [OPTIONS]"},
        {"presets", presetsCommand, "list the plug-in's factory presets", inspectOptionTable,
         "[PLUGIN] [OPTIONS]"},
        {"screenshot", screenshotCommand, "picture the plug-in's editor (PNG, SVG or PDF)",
         screenshotOptionTable, "PLUGIN -o FILE [OPTIONS]"},
        {"response", responseCommand, "plot the plug-in's frequency response (PNG, SVG or PDF)",
         responseOptionTable, "PLUGIN -o FILE [OPTIONS]"},
        {"bench", benchCommand, "time the plug-in on generated audio", benchOptionTable,
         "PLUGIN [OPTIONS]"},
#ifdef VODRIN_HAVE_VALIDATE
        {"validate", validateCommand, "check a plug-in against the VST 2.4 interface",
         vodrin::validate::validateOptionTable, "PLUGIN [OPTIONS]"},
#endif
        {"help", helpCommand, "print this text, or a command's own (help COMMAND)", nullptr,
         "[COMMAND]"},
    };
    return kCommands;
}

// Matches the whole name, case included. The result points into the static table and is not the
// caller's to free.
const Subcommand* findSubcommand(const std::string& name) {
    for (const Subcommand& command : subcommands())
        if (name == command.name) return &command;
    return nullptr;
}

// Only the first positional word can name the command: for "plugin.so bench" the result is -1,
// because the plug-in comes first.
int commandWordIndex(int argc, char** argv) {
    const int at = firstPositional(argc, argv);
    return at > 0 && findSubcommand(argv[at]) != nullptr ? at : -1;
}

std::string usageText() {
    std::string text = "Usage: vodrin-render COMMAND [OPTIONS] [PLUGIN] [FILE]\n"
                       "A command-line VST 2.4 host for Linux: loads any VST 2.4 plug-in (.so).\n"
                       "\n"
                       "Commands (render when none is named and an -o or INPUT is given):\n";
    for (const Subcommand& command : subcommands()) {
        // The line must hold the name padded to ten columns plus the summary. snprintf would cut a
        // longer one at 159 characters, and its newline with it.
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %s\n", command.name, command.summary);
        text += line;
    }
    text += "\n"
            "vodrin-render help COMMAND (or COMMAND --help) prints that command's usage\n"
            "and options. Options may come before or after the command word; each takes\n"
            "\"--opt value\", \"--opt=value\" and, short, \"-o value\" or \"-ovalue\".\n"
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
        if (argc < 2) {
            // Nothing asked for: the usage, and no work done.
            std::fputs(usageText().c_str(), stdout);
            return kExitUsage;
        }
        const int at = commandWordIndex(argc, argv);
        if (at > 0) {
            const Subcommand* command = findSubcommand(argv[at]);
            // help has no option table and no usage of its own, so mistakes there point to the
            // general help.
            helpCall = command->options == nullptr
                           ? std::string("vodrin-render --help")
                           : std::string("vodrin-render ") + command->name + " --help";
            // The command's own words, its name first, in the order given.
            std::vector<char*> arguments = {argv[at]};
            // "vodrin-render -r 48000 bench p.so" reaches the command as "bench -r 48000 p.so";
            // the program's name is dropped.
            for (int i = 1; i < argc; ++i)
                if (i != at) arguments.push_back(argv[i]);
            // Counted before the closing null is added, so the count covers real words only, as in
            // main.
            const int count = static_cast<int>(arguments.size());
            arguments.push_back(nullptr);
            return command->run(count, arguments.data());
        }
        // Reached only when there is no command word, and only the first argument is tested. The
        // count of 1 makes helpCommand see no words and print the general usage.
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
            return helpCommand(1, argv);
        if (std::strcmp(argv[1], "--version") == 0) {
            std::fputs(versionText().c_str(), stdout);
            return kExitOk;
        }
        const int first = firstPositional(argc, argv);
        if (first > 0) refuseUnknownCommand(argv[first], first == 1);
        // Changed only after the check above, so an unknown command points to the general help and
        // a mistake in the default render to render's own.
        helpCall = "vodrin-render render --help";
        return renderCommand(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vodrin-render: %s\nTry '%s'.\n", error.what(), helpCall.c_str());
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it. The fixed
        // text needs no string to be built while memory is short.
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
