#include "RenderOptions.h"

#include "ArgumentScanner.h"

namespace vodrin::render {

namespace {

const std::vector<std::string>& renderOptionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"--help",
                                        "--output",
                                        "--format",
                                        "--block",
                                        "--rate",
                                        "--double",
                                        "--compensate-latency",
                                        "--allow-truncated",
                                        "--gain",
                                        "--normalize"};
        for (const std::string& name : pluginOptionNames()) all.push_back(name);
        return all;
    }();
    return names;
}

}  // namespace

RenderOptions parseRenderOptions(int argc, char** argv) {
    RenderOptions options;
    ArgumentScanner args(argc, argv);
    while (args.next()) {
        if (!args.isOption()) {
            options.positional.push_back(args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (args.is({"-h", "--help"})) {
            options.help = args.flag();
        } else if (args.is({"-o", "--output"})) {
            options.output = args.value();
        } else if (args.is({"--format"})) {
            options.format = args.value();
        } else if (args.is({"-b", "--block"})) {
            options.blockSize = parseWhole("--block", args.value(), 1, kMaxBlockSize);
        } else if (args.is({"-r", "--rate"})) {
            options.sampleRate = parseWhole("--rate", args.value(), 1000, 768000);
            options.sampleRateGiven = true;
        } else if (args.is({"--double"})) {
            options.doublePrecision = args.flag();
        } else if (args.is({"--compensate-latency"})) {
            options.compensateLatency = args.flag();
        } else if (args.is({"--allow-truncated"})) {
            options.allowTruncated = args.flag();
        } else if (args.is({"--gain"})) {
            const std::string gain = args.value();
            options.gainDb = parseNumber("--gain", gain);
            if (options.gainDb < -kMaxGainDb || options.gainDb > kMaxGainDb)
                throw UsageError("--gain expects decibels from -96 to 96, not " + gain);
        } else if (args.is({"--normalize"})) {
            const std::string peak = args.value();
            options.normalizeDb = parseNumber("--normalize", peak);
            options.normalize = true;
            if (options.normalizeDb < -kMaxGainDb || options.normalizeDb > 0.0)
                throw UsageError("--normalize expects a peak in dBFS from -96 to 0, not " + peak);
        } else {
            args.unknownOption(renderOptionNames());
        }
    }
    if (options.normalize && options.gainDb != 0.0)
        throw UsageError("--gain and --normalize both set the output's level; give one");
    return options;
}

}  // namespace vodrin::render
