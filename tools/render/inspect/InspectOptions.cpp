#include "InspectOptions.h"

#include "ArgumentScanner.h"
#include "RenderOptions.h"

namespace vodrin::render {

InspectOptions parseInspectOptions(int argc, char** argv) {
    InspectOptions options;
    ArgumentScanner args(argc, argv);
    while (args.next()) {
        if (!args.isOption()) {
            setPositionalPlugin(options.plugin, args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-r", "--rate"})) {
            options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
        } else if (args.is({"-b", "--block"})) {
            options.blockSize = parseWhole("--block", args.value(), 1, kMaxBlockSize);
        } else {
            std::vector<std::string> names = {"--help", "--rate", "--block"};
            for (const std::string& name : pluginOptionNames()) names.push_back(name);
            args.unknownOption(names);
        }
    }
    return options;
}

}  // namespace vodrin::render
