// SPDX-License-Identifier: ISC
#include "ValidateCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "ArgumentScanner.h"
#include "CheckContext.h"
#include "Checks.h"
#include "Sandbox.h"
#include "Spelling.h"
#include "UsageError.h"

namespace vodrin::validate {

namespace {

const char kUsageHead[] =
    "Usage: vodrin-render validate PLUGIN.so [OPTIONS]\n"
    "Drives any VST 2.4 plug-in through its binary interface the way demanding\n"
    "hosts do and prints one line per check (PASS, FAIL, SKIP or INFO, with its\n"
    "reason), then \"N passed, N failed\". Each group runs in a child process.\n"
    "\n";

const char kUsageTail[] = "\n"
                          "Exit codes: 0 nothing failed, 1 a check failed, 2 wrong command line.\n";

// Keeps the number well within int, to which parseOptions casts it.
constexpr uint64_t kMaxTimeoutSeconds = 99999;

// A decimal whole number from low to high; otherwise "bad value" naming the option.
uint64_t parseCount(const std::string& option, const std::string& text, uint64_t low,
                    uint64_t high) {
    // strtoull reports overflow through errno but does not clear it on success, so an old ERANGE
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    // strtoull alone is too lenient: it skips leading spaces and takes a sign, and \"-1\" would
    // come back as the largest 64-bit value, which --seed allows. Requiring digits throughout
    // rules that out.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // ERANGE needs its own test because an overflowing number is returned as the maximum:
    // 18446744073709551616 would otherwise pass as a seed of UINT64_MAX.
    if (!digits || errno == ERANGE || *end != 0 || parsed < low || parsed > high)
        throw render::UsageError("bad value \"" + text + "\" for " + option +
                                 ": expects a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high));
    return parsed;
}

// Names are joined by single spaces, which is also where wrapped() may break the line in the
// option help.
std::string groupNames() {
    std::string names;
    for (const CheckGroup& group : checkGroups())
        names += std::string(names.empty() ? "" : " ") + group.name;
    return names;
}

// "a,b" into its groups, each checked against the list; UsageError with the
// nearest group's name for one that is not there.
std::vector<std::string> parseGroups(const std::string& text) {
    std::vector<std::string> known;
    for (const CheckGroup& group : checkGroups()) known.emplace_back(group.name);
    std::vector<std::string> groups;
    // The loop ends only at the break after the last name. For \"a,\" the second pass starts at 2,
    // the length of the text, where substr gives an empty string instead of throwing, so a
    // trailing comma gets the same usage error as \"a,,b\".
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        const std::string name =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty())
            throw render::UsageError("--only expects GROUP[,GROUP...], not \"" + text + "\"");
        bool listed = false;
        for (const std::string& group : known) listed = listed || group == name;
        if (!listed)
            throw render::UsageError("no group named '" + name + "'" +
                                     render::didYouMean(name, known) +
                                     " (the groups: " + groupNames() + ")");
        // Repeats are dropped, so \"a,b,a\" becomes a and b. The order typed here does not set the
        // running order: selected() only tests membership while validateMain walks checkGroups().
        bool twice = false;
        for (const std::string& group : groups) twice = twice || group == name;
        if (!twice) groups.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return groups;
}

// Throws UsageError; returns false when help was asked for.
bool parseOptions(int argc, char** argv, ValidateOptions& options) {
    // A leading "validate" word (the development binary's first argument) is skipped.
    if (argc > 1 && std::string(argv[1]) == "validate") {
        // After the shift the word \"validate\" stands where the program name was, so the scanner
        // sees the same layout with or without it.
        --argc;
        ++argv;
    }
    render::ArgumentScanner args(argc, argv, validateOptionTable());
    // Help is only noted here and the scan goes on, so a bad option after --help is still an
    // error. It is tested before the missing plug-in, which lets --help stand alone.
    bool help = false;
    while (args.next()) {
        const std::string& name = args.word();
        // The plug-in may come as a plain word or through -p, but only once: whichever form comes
        // second finds pluginPath filled and throws.
        if (!args.isOption()) {
            if (!options.pluginPath.empty())
                throw render::UsageError("unexpected argument " + name + " (the plug-in is " +
                                         options.pluginPath + ")");
            options.pluginPath = name;
        } else if (name == "--strict") {
            args.noValue();
            options.strict = true;
        } else if (name == "--no-alloc") {
            args.noValue();
            options.noAlloc = true;
        } else if (name == "--seed") {
            options.seed = parseCount(name, args.value(), 0, UINT64_MAX);
            // A separate flag is needed because 0 is a seed the user may ask for.
            options.seedGiven = true;
        } else if (name == "--timeout") {
            // The lower limit of 1 matters, since validateMain treats only values above 0 as a
            // given timeout.
            options.timeoutSeconds =
                static_cast<int>(parseCount(name, args.value(), 1, kMaxTimeoutSeconds));
        } else if (name == "--only") {
            // Assigned, not appended: a later --only replaces an earlier one.
            options.only = parseGroups(args.value());
        } else if (name == "-p" || name == "--plugin") {
            if (!options.pluginPath.empty()) throw render::UsageError("the plug-in is named twice");
            options.pluginPath = args.value();
        } else if (name == "--report-fd") {  // a re-executed child's, not the user's
            // The descriptor's sign selects the role in validateMain, where 0 or above means a
            // child. parseCount cannot return a negative number, so giving this option always
            // selects the child's path.
            options.reportFd = static_cast<int>(parseCount(name, args.value(), 0, 65535));
        } else if (name == "--progress-fd") {
            options.progressFd = static_cast<int>(parseCount(name, args.value(), 0, 65535));
        } else if (name == "-h" || name == "--help") {
            args.noValue();
            help = true;
        } else {
            args.unhandledOption();
        }
    }
    if (help) return false;
    if (options.pluginPath.empty())
        throw render::UsageError(
            "no plug-in given (usage: vodrin-render validate PLUGIN.so [OPTIONS])");
    return true;
}

// An empty list means no --only was given, and then every group runs.
bool selected(const ValidateOptions& options, const CheckGroup& group) {
    if (options.only.empty()) return true;
    for (const std::string& name : options.only)
        if (name == group.name) return true;
    return false;
}

// Not part of checkGroups(): validateMain runs it first whatever --only says, and goes on to the
// groups only if it did not fail. Module and instance are requested separately, both under the
// name \"load\", and either one being null ends the check.
void runLoadCheck(CheckContext& context) {
    const std::string test = "load";
    context.sink().begin(test);
    PluginModule* module = context.module(test);
    if (module == nullptr) return;
    auto instance = context.instance(test);
    if (instance == nullptr) return;
    AEffect* effect = instance->effect();
    context.sink().pass(test, "entry " + module->entryName() + ", " +
                                  std::to_string(effect->numInputs) + " in, " +
                                  std::to_string(effect->numOutputs) + " out, " +
                                  std::to_string(effect->numParams) + " parameters, " +
                                  std::to_string(effect->numPrograms) + " programs, latency " +
                                  std::to_string(effect->initialDelay));
}

// Help text broken into lines of the width the option list's help column leaves.
std::string wrapped(const std::string& text) {
    // Fills each line greedily and breaks only at spaces. A word longer than the width is not
    // split but gets a line of its own.
    constexpr size_t kWidth = 52;
    std::string out, line;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 counts the joining space: after 40 characters a word of 11 makes 52 and still
        // fits, while one of 12 starts a new line. The test for an empty line avoids a blank line
        // before an overlong word.
        if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // After the last word this is one past the length of the text, which ends the loop.
        start = end + 1;
    }
    return out + line;
}

}  // namespace

const render::OptionTable& validateOptionTable() {
    // Static because the table below is built from its c_str() pointer, which has to stay valid
    // for as long as the table does. It must also be declared first, since the table's initializer
    // reads it.
    static const std::string groupHelp =
        wrapped("run these groups alone (a comma list): " + groupNames());
    static const render::OptionTable table = {
        {"-p", "--plugin", "FILE", "the plug-in (or as the one positional word)"},
        {nullptr, "--strict", nullptr,
         "longer runs: more cycles, longer audio, long random\n"
         "call sequences"},
        {nullptr, "--seed", "N", "seed of the randomized parts (printed on every run)"},
        {nullptr, "--no-alloc", nullptr,
         "heap calls or locks on the audio thread fail instead\n"
         "of being reported"},
        {nullptr, "--timeout", "S",
         "seconds each check may take (default: its group's);\n"
         "a check without progress for that long is hung"},
        {nullptr, "--only", "GROUP,...", groupHelp.c_str()},
        // A re-executed child's, not the user's.
        {nullptr, "--report-fd", "FD", nullptr},
        {nullptr, "--progress-fd", "FD", nullptr},
        {"-h", "--help", nullptr, "print this text"},
    };
    return table;
}

std::vector<std::string> checkGroupNames() {
    std::vector<std::string> names;
    for (const CheckGroup& group : checkGroups()) names.emplace_back(group.name);
    return names;
}

std::string validateUsage() {
    return kUsageHead + render::formatOptions(validateOptionTable()) + kUsageTail;
}

// Plays one of two roles. Given a report descriptor, it runs the selected groups in this process
// and sends results there; otherwise it hands the load check and then each group to runIsolated,
// tallies the results and prints the summary. A usage error goes to stderr with status 2, while
// requested help goes to stdout with 0.
int validateMain(int argc, char** argv) {
    ValidateOptions options;
    try {
        if (!parseOptions(argc, argv, options)) {
            std::fputs(validateUsage().c_str(), stdout);
            return 0;
        }
    } catch (const render::UsageError& error) {
        std::fprintf(stderr, "vodrin-render validate: %s\nTry 'vodrin-render validate --help'.\n",
                     error.what());
        return 2;
    }
    // Ordinary runs use seed 1 and so repeat exactly the same draws, while strict runs take the
    // clock and vary. The chosen seed is printed below, so it can be passed back with --seed.
    if (!options.seedGiven)
        options.seed = options.strict ? static_cast<uint64_t>(std::time(nullptr)) : 1;

    // A re-executed child (with the allocation probe preloaded) runs its one
    // group here and reports through the inherited pipe.
    if (options.reportFd >= 0) {
        // Progress is attached before the sink and the context exist, and so before any group can
        // run.
        attachProgress(options.progressFd);
        ResultSink sink(options.reportFd);
        CheckContext context(options, sink);
        for (const CheckGroup& group : checkGroups()) {
            if (selected(options, group)) group.run(context);
        }
        // Returns 0 even when checks failed, because failures travel through the sink and not
        // through the exit status.
        return 0;
    }

    std::printf("validating %s (seed %llu%s)\n", options.pluginPath.c_str(),
                static_cast<unsigned long long>(options.seed), options.strict ? ", strict" : "");
    Tally tally;
    // Strict runs do more work, so the built-in time limits double: the load check gets 60 seconds
    // instead of 30.
    const int scale = options.strict ? 2 : 1;
    runIsolated(
        "load", 30 * scale,
        [&options](ResultSink& sink) {
            // The context is made inside the callback, so each group starts with one of its own
            // and shares only the options.
            CheckContext context(options, sink);
            runLoadCheck(context);
        },
        stdout, tally);
    // The groups all need a plug-in that loads, so after a failed load check only the summary
    // follows.
    if (tally.failed == 0) {
        for (const CheckGroup& group : checkGroups()) {
            if (!selected(options, group)) continue;
            // A --timeout from the user is taken as it stands and not doubled by --strict; only
            // the group's own default is scaled.
            const int budget =
                options.timeoutSeconds > 0 ? options.timeoutSeconds : group.timeoutSeconds * scale;
            runIsolated(
                group.name, budget,
                [&options, &group](ResultSink& sink) {
                    CheckContext context(options, sink);
                    group.run(context);
                },
                stdout, tally);
        }
    }
    std::printf("%s\n", tally.summary().c_str());
    std::fflush(stdout);
    // Skipped and informational results do not affect the status, only failures do.
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace vodrin::validate

int vodrinValidateMain(int argc, char** argv) {
    return vodrin::validate::validateMain(argc, argv);
}
