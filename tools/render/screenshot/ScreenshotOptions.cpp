// SPDX-License-Identifier: ISC
#include "ScreenshotOptions.h"

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

// Describes the command's options in one table and turns the argument list into a
// ScreenshotOptions. The table is built on the first call and shared from then on; it feeds both
// the scanner and the help text. An option added to it also needs a branch in
// parseScreenshotOptions, or it ends in unhandledOption.
const OptionTable& screenshotOptionTable() {
    static const OptionTable table = {
        kPluginOption,
        {"-o", "--output", "FILE", "the picture (required): FILE.png, .svg or .pdf"},
        kParamOption,
        kPresetOption,
        kChunkOption,
        kRawChunkOption,
        kSaveChunkOption,
        {nullptr, "--idle-ms", "N",
         "the longest the editor may take to draw (default\n"
         "5000); the grab is taken as soon as two grabs in a\n"
         "row agree"},
        {nullptr, "--pointer", "X,Y",
         "rest the pointer on this point of the editor\n"
         "(to show what it shows on hover)"},
        kQuietOption,
        kVerboseOption,
        kHelpOption,
    };
    return table;
}

ScreenshotOptions parseScreenshotOptions(int argc, char** argv) {
    ScreenshotOptions options;
    ArgumentScanner args(argc, argv, screenshotOptionTable());
    // The shared readers take their own options and answer true, which is why their branches are
    // empty; the command's own options come after them.
    while (args.next()) {
        if (!args.isOption()) {
            setPositionalPlugin(options.plugin, args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (readPresetOption(args, options.plugin)) {
        } else if (readVerbosityOption(args, options.verbosity)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-o", "--output"})) {
            options.output = args.value();
        } else if (args.is({"--idle-ms"})) {
            options.idleMs = parseWhole("--idle-ms", args.value(), 0, kMaxIdleMs);
        } else if (args.is({"--pointer"})) {
            const std::string value = args.value();
            // Splits at the first comma: "12,34" gives x 12 and y 34. Each half must be a whole
            // number from 0 to 32767.
            const size_t comma = value.find(',');
            if (comma == std::string::npos) throw UsageError("--pointer expects X,Y, not " + value);
            options.pointerX = parseWhole("--pointer", value.substr(0, comma), 0, 32767);
            options.pointerY = parseWhole("--pointer", value.substr(comma + 1), 0, 32767);
            options.pointerGiven = true;
        } else {
            args.unhandledOption();
        }
    }
    // Checked after the loop, so that --help works without -o wherever it stands.
    if (!options.help && options.output.empty())
        throw UsageError("-o FILE is required (.png, .svg or .pdf)");
    return options;
}

}  // namespace vodrin::render
