// SPDX-License-Identifier: ISC
#include "ResponseOptions.h"

#include "ArgumentScanner.h"
#include "Fft.h"
#include "UsageError.h"

namespace vodrin::render {

namespace {

// Turns the response command's arguments into a ResponseOptions. parseResponseOptions walks them
// with an ArgumentScanner built on responseOptionTable, the same table the help text is printed
// from, and hands the two compound values to parseRange and parseResponseSetting. Bad values end
// in a UsageError before any plug-in is loaded.
constexpr double kWidestRangeDb = 400.0;

void parseRange(const std::string& text, ResponseOptions& options) {
    // "LOW:HIGH"; a comma is taken too, as "-24,12" reads naturally.
    const size_t split = text.find_first_of(":,", 1);
    if (split == std::string::npos)
        throw UsageError("--range expects LOW:HIGH in dB (for example -24:12), not \"" + text +
                         "\"");
    options.rangeLow = parseNumber("--range", text.substr(0, split));
    options.rangeHigh = parseNumber("--range", text.substr(split + 1));
    // Written as a negated comparison so that NaN fails too. A span of exactly 400 dB is accepted.
    if (!(options.rangeHigh > options.rangeLow) ||
        options.rangeHigh - options.rangeLow > kWidestRangeDb)
        throw UsageError("--range expects LOW below HIGH, at most 400 dB apart, not \"" + text +
                         "\"");
    // Set only once both bounds have passed, so the flag vouches for rangeLow and rangeHigh.
    options.rangeGiven = true;
}

}  // namespace

const OptionTable& responseOptionTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An option added here also needs a branch in parseResponseOptions, or it reaches
    // unhandledOption.
    static const OptionTable table = {
        kPluginOption,
        {"-o", "--output", "FILE", "the plot (required): FILE.png, .svg or .pdf"},
        {"-r", "--rate", "HZ", "sample rate (default 44100)"},
        {nullptr, "--length", "N", "impulse length, a power of two (default 16384)"},
        {nullptr, "--setting", "\"NAME=V,...\"",
         "parameter values for one curve (repeatable): each\n"
         "normalised 0..1 or the plug-in's text (\"6 dB\")",
         true},
        {nullptr, "--param", "NAME=VALUE", "a value every curve starts from (repeatable)", true},
        {nullptr, "--preset", "NAME", "a factory preset every curve starts from"},
        {nullptr, "--phase", nullptr, "add a phase panel (latency removed)"},
        {nullptr, "--csv", "FILE", "also write frequency and one dB column per curve"},
        {nullptr, "--range", "LOW:HIGH",
         "the level axis in dB (default: fitted to the\n"
         "curves; the top tenth of the band, where many\n"
         "filters dip to a zero, sets no floor)"},
        kQuietOption,
        kHelpOption,
    };
    return table;
}

// Commas separate the parameters, so "A=1,B=2" gives two and a value cannot contain a comma
// itself.
ResponseSetting parseResponseSetting(const std::string& text) {
    ResponseSetting setting;
    // The unsplit text is kept because it becomes the curve's label and CSV heading.
    setting.text = text;
    size_t start = 0;
    // Equality is allowed so that an empty text or a trailing comma still passes an empty part to
    // parseParameterSetting instead of skipping it.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        setting.parameters.push_back(parseParameterSetting(part, "--setting"));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return setting;
}

ResponseOptions parseResponseOptions(int argc, char** argv) {
    ResponseOptions options;
    ArgumentScanner args(argc, argv, responseOptionTable());
    while (args.next()) {
        // The read functions in the conditions below do their work while being tested, which is
        // why their branches are empty.
        if (!args.isOption()) {
            setPositionalPlugin(options.plugin, args.word());
        } else if (readPluginOption(args, options.plugin, ChunkOptions::refused)) {
        } else if (readPresetOption(args, options.plugin)) {
        } else if (readVerbosityOption(args, options.verbosity)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-o", "--output"})) {
            options.output = args.value();
        } else if (args.is({"-r", "--rate"})) {
            options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
        } else if (args.is({"--length"})) {
            options.length =
                parseWhole("--length", args.value(), kMinResponseLength, kMaxResponseLength);
            // measurePlugin makes the same test, but here the message can name the option.
            if (!isPowerOfTwo(static_cast<size_t>(options.length)))
                throw UsageError("--length expects a power of two, not " +
                                 std::to_string(options.length));
        } else if (args.is({"--setting"})) {
            // Curves keep the order in which their settings were given.
            options.settings.push_back(parseResponseSetting(args.value()));
        } else if (args.is({"--phase"})) {
            options.phase = args.flag();
        } else if (args.is({"--csv"})) {
            options.csv = args.value();
        } else if (args.is({"--range"})) {
            parseRange(args.value(), options);
        } else {
            args.unhandledOption();
        }
    }
    // Checked after the loop because options come in any order; asking for help needs no output
    // file.
    if (!options.help && options.output.empty())
        throw UsageError("-o FILE is required (.png, .svg or .pdf)");
    return options;
}

}  // namespace vodrin::render
