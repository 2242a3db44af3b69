#include "ScreenshotOptions.h"

#include "ArgumentScanner.h"
#include "UsageError.h"

namespace vodrin::render {

ScreenshotOptions parseScreenshotOptions(int argc, char** argv) {
    ScreenshotOptions options;
    ArgumentScanner args(argc, argv);
    while (args.next()) {
        if (!args.isOption()) {
            setPositionalPlugin(options.plugin, args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-o", "--output"})) {
            options.output = args.value();
        } else if (args.is({"--idle-ms"})) {
            options.idleMs = parseWhole("--idle-ms", args.value(), 0, kMaxIdleMs);
        } else if (args.is({"--pointer"})) {
            const std::string value = args.value();
            const size_t comma = value.find(',');
            if (comma == std::string::npos) throw UsageError("--pointer expects X,Y, not " + value);
            options.pointerX = parseWhole("--pointer", value.substr(0, comma), 0, 32767);
            options.pointerY = parseWhole("--pointer", value.substr(comma + 1), 0, 32767);
            options.pointerGiven = true;
        } else {
            std::vector<std::string> names = {"--help", "--output", "--idle-ms", "--pointer"};
            for (const std::string& name : pluginOptionNames()) names.push_back(name);
            args.unknownOption(names);
        }
    }
    if (!options.help && options.output.empty()) throw UsageError("-o FILE.png is required");
    return options;
}

}  // namespace vodrin::render
