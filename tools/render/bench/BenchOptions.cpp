// SPDX-License-Identifier: ISC
#include "BenchOptions.h"

#include "ArgumentScanner.h"
#include "RenderOptions.h"
#include "UsageError.h"

namespace vodrin::render {

// Holds the option table of bench and turns its command line into a BenchOptions. The scanner
// reads the words against the table and the chain in parseBenchOptions stores them, so an option
// added to one must be handled in the other. Fixed ranges are checked here; what depends on the
// plug-in, such as its number of inputs, is left to benchCommand.
const OptionTable& benchOptionTable() {
    static const OptionTable table = {
        kPluginOption,
        {"-r", "--rate", "HZ", "sample rate (default 44100)"},
        {"-b", "--block", "N", "frames per process call, 1 to 65536 (default 512)"},
        {nullptr, "--channels", "C",
         "plug-in inputs fed with noise, the rest silence\n"
         "(default: all)"},
        {nullptr, "--seconds", "S", "seconds of audio per repeat (default 10)"},
        {nullptr, "--repeats", "N", "how many timed repeats (default 5)"},
        {nullptr, "--double", nullptr, "process in double precision"},
        {nullptr, "--param", "NAME=VALUE", "set a parameter first (repeatable)", true},
        kChunkOption,
        kRawChunkOption,
        // Refused with its reason rather than as unknown.
        {nullptr, "--save-chunk", "FILE", nullptr},
        kHelpOption,
    };
    return table;
}

BenchOptions parseBenchOptions(int argc, char** argv) {
    BenchOptions options;
    ArgumentScanner args(argc, argv, benchOptionTable());
    // The readPluginOption branch is empty because the call in its condition does the work: true
    // means the option was one of the shared ones and is stored.
    while (args.next()) {
        if (!args.isOption()) {
            setPositionalPlugin(options.plugin, args.word());
        } else if (args.is({"--save-chunk"})) {
            // Tested ahead of readPluginOption, so the refusal holds whatever that function
            // accepts.
            throw UsageError("bench saves no chunk");
        } else if (readPluginOption(args, options.plugin)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-r", "--rate"})) {
            options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
        } else if (args.is({"-b", "--block"})) {
            options.blockSize = parseWhole("--block", args.value(), 1, kMaxBlockSize);
        } else if (args.is({"--channels"})) {
            // 0 lies outside the range, so it keeps its meaning of "all inputs" for a command line
            // without --channels.
            options.channels = parseWhole("--channels", args.value(), 1, 256);
        } else if (args.is({"--seconds"})) {
            // The text is kept next to the number so that the message can quote the argument as it
            // was typed.
            const std::string text = args.value();
            options.seconds = parseNumber("--seconds", text);
            if (options.seconds < kMinBenchSeconds || options.seconds > kMaxBenchSeconds)
                throw UsageError("--seconds expects a length from 0.01 to 3600 seconds, not " +
                                 text);
        } else if (args.is({"--repeats"})) {
            options.repeats = parseWhole("--repeats", args.value(), 1, kMaxBenchRepeats);
        } else if (args.is({"--double"})) {
            options.doublePrecision = args.flag();
        } else {
            args.unhandledOption();
        }
    }
    return options;
}

}  // namespace vodrin::render
