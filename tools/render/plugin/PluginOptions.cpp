// SPDX-License-Identifier: ISC
#include "PluginOptions.h"

#include <sys/stat.h>

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

// Holds the option-table entries shared by the commands and the readers that fill PluginOptions
// and Verbosity from the command line. Each reader looks at the scanner's current option and
// returns false, leaving its output untouched, when that option belongs to another reader, so a
// command can try them in turn. An empty string in PluginOptions means "not given", and the checks
// for repeats rest on that. Values are stored here without being acted on; PluginSetup.cpp later
// loads the plug-in and applies them.
const OptionEntry kPluginOption = {"-p", "--plugin", "FILE",
                                   "the plug-in .so (or as the positional PLUGIN)"};
const OptionEntry kParamOption = {nullptr, "--param", "NAME=VALUE",
                                  "set a parameter, by name or index (repeatable), to\n"
                                  "a normalised value from 0 to 1 (\"EQ Gain=0.3\") or\n"
                                  "to the plug-in's own text for it (\"EQ Gain=6 dB\",\n"
                                  "\"Active=Off\"; \"EQ Gain:=6\" for a bare number)",
                                  true};
const OptionEntry kChunkOption = {nullptr, "--chunk", "FILE", "restore this state chunk first"};
const OptionEntry kSaveChunkOption = {nullptr, "--save-chunk", "FILE",
                                      "store the state chunk afterwards"};
const OptionEntry kRawChunkOption = {nullptr, "--raw-chunk", nullptr,
                                     "hand --chunk to the plug-in even when it is not\n"
                                     "a chunk of this plug-in"};
const OptionEntry kPresetOption = {nullptr, "--preset", "NAME",
                                   "load the plug-in's factory preset NAME (after\n"
                                   "--chunk, before any --param)"};
const OptionEntry kHelpOption = {"-h", "--help", nullptr, "print this text"};
const OptionEntry kQuietOption = {"-q", "--quiet", nullptr,
                                  "print no status lines, only warnings and errors"};
const OptionEntry kVerboseOption = {"-v", "--verbose", nullptr,
                                    "also print every parameter as the plug-in shows it"};

// With ChunkOptions::refused the three chunk options fall through to the final branch and return
// false, just as an option of another reader does.
bool readPluginOption(ArgumentScanner& args, PluginOptions& options, ChunkOptions chunks) {
    if (args.is({"-p", "--plugin"})) {
        // This also catches -p after a positional plug-in, since both fill the same field;
        // setPositionalPlugin catches the reverse order.
        if (!options.plugin.empty()) throw UsageError("the plug-in is named twice");
        options.plugin = args.value();
    } else if (args.is({"--param"})) {
        // Settings keep their command-line order, and applyParameters follows it, so the last of
        // two settings for one parameter is applied last.
        options.parameters.push_back(parseParameterSetting(args.value()));
    } else if (chunks == ChunkOptions::accepted && args.is({"--chunk"})) {
        // A repeated --chunk replaces the earlier path, unlike a repeated --plugin, which throws.
        options.chunkIn = args.value();
    } else if (chunks == ChunkOptions::accepted && args.is({"--raw-chunk"})) {
        options.rawChunk = args.flag();
    } else if (chunks == ChunkOptions::accepted && args.is({"--save-chunk"})) {
        options.chunkOut = args.value();
    } else {
        return false;
    }
    return true;
}

bool readPresetOption(ArgumentScanner& args, PluginOptions& options) {
    if (!args.is({"--preset"})) return false;
    if (!options.preset.empty()) throw UsageError("--preset is given twice");
    options.preset = args.value();
    // An empty name would read as "no preset given" later on and the option would be skipped
    // without a word.
    if (options.preset.empty()) throw UsageError("--preset needs a preset's name");
    return true;
}

bool readVerbosityOption(ArgumentScanner& args, Verbosity& verbosity) {
    Verbosity wanted;
    if (args.is({"-q", "--quiet"}))
        wanted = Verbosity::quiet;
    else if (args.is({"-v", "--verbose"}))
        wanted = Verbosity::verbose;
    else
        return false;
    args.noValue();
    // Repeating the same option is accepted: "-q -q" stays quiet, while "-q -v" throws in either
    // order.
    if (verbosity != Verbosity::normal && verbosity != wanted)
        throw UsageError("-q and -v contradict each other; give one");
    verbosity = wanted;
    return true;
}

bool namesPlugin(const std::string& word) {
    // Trailing slashes go first, so that a bundle completed by the shell, "Echo.lv2/", still ends
    // in ".lv2"; a lone "/" is kept.
    std::string name = word;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    for (const char* suffix : {".so", ".vst3", ".lv2", ".clap"}) {
        const std::string end = suffix;
        // The name must be longer than the suffix, so a bare ".so" does not count. The file need
        // not exist for a match.
        if (name.size() > end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    struct stat info {};
    if (stat(word.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    // "://" may stand anywhere in the word, but "urn:" must begin it.
    return word.find("://") != std::string::npos || word.rfind("urn:", 0) == 0;
}

void setPositionalPlugin(PluginOptions& options, const std::string& word) {
    if (!options.plugin.empty())
        throw UsageError("unexpected argument " + word + " (the plug-in is already " +
                         options.plugin + ")");
    options.plugin = word;
}

}  // namespace vodrin::render
