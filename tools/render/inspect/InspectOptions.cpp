// SPDX-License-Identifier: ISC
#include "InspectOptions.h"

#include "ArgumentScanner.h"
#include "RenderOptions.h"

namespace vodrin::render {

// Turns the command line into an InspectOptions. One table serves both ArgumentScanner, which
// walks the arguments by it, and the usage text; whatever the user leaves out keeps the default
// set in the structure.
const OptionTable& inspectOptionTable() {
    static const OptionTable table = {
        kPluginOption,
        {"-r", "--rate", "HZ", "sample rate the plug-in is prepared with (default\n44100)"},
        {"-b", "--block", "N", "block size it is prepared with, 1 to 65536\n(default 512)"},
        kParamOption,
        kChunkOption,
        kRawChunkOption,
        kSaveChunkOption,
        kHelpOption,
    };
    return table;
}

InspectOptions parseInspectOptions(int argc, char** argv) {
    InspectOptions options;
    ArgumentScanner args(argc, argv, inspectOptionTable());
    while (args.next()) {
        if (!args.isOption()) {
            // A bare word names the plug-in. The branch after this one is empty because
            // readPluginOption has already stored the option when it answers true.
            setPositionalPlugin(options.plugin, args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-r", "--rate"})) {
            options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
        } else if (args.is({"-b", "--block"})) {
            options.blockSize = parseWhole("--block", args.value(), 1, kMaxBlockSize);
        } else {
            // An option added to the table without a branch above ends up here.
            args.unhandledOption();
        }
    }
    return options;
}

}  // namespace vodrin::render
