// SPDX-License-Identifier: ISC
#include "RenderOptions.h"

#include "ArgumentScanner.h"

namespace vodrin::render {

const OptionTable& renderOptionTable() {
    static const OptionTable table = {
        {"-p", "--plugin", "FILE",
         "the plug-in .so (default: ~/.vst/vodrin-filter.so,\n"
         "then the one in the build tree)"},
        {"-o", "--output", "FILE",
         "output audio file, - for standard output (required\n"
         "with INPUT; demo.wav for the demo)"},
        {nullptr, "--format", "NAME", "the output's container whatever its extension"},
        {"-b", "--block", "N", "block size in frames, 1 to 65536 (default 512)"},
        {"-r", "--rate", "HZ", "sample rate of the demo (default 44100)"},
        {nullptr, "--double", nullptr,
         "process in double precision (refused when the\n"
         "plug-in cannot)"},
        kParamOption,
        kChunkOption,
        kSaveChunkOption,
        {nullptr, "--compensate-latency", nullptr,
         "drop the plug-in's first initialDelay output frames\n"
         "and flush its tail, so output lines up with input"},
        {nullptr, "--gain", "DB", "scale the output by DB decibels before writing"},
        {nullptr, "--normalize", "DB",
         "scale the whole output so its peak is DB dBFS\n"
         "(rendered first into a scratch file beside it)"},
        {nullptr, "--allow-truncated", nullptr,
         "render an input that ends before its header says\n"
         "(refused otherwise)"},
        {nullptr, "--refuse-non-finite", nullptr,
         "fail when the output holds NaN or infinity\n"
         "(written as silence otherwise)"},
        kHelpOption,
    };
    return table;
}

RenderOptions parseRenderOptions(int argc, char** argv) {
    RenderOptions options;
    ArgumentScanner args(argc, argv, renderOptionTable());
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
        } else if (args.is({"--refuse-non-finite"})) {
            options.refuseNonFinite = args.flag();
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
            args.unhandledOption();
        }
    }
    if (options.normalize && options.gainDb != 0.0)
        throw UsageError("--gain and --normalize both set the output's level; give one");
    return options;
}

}  // namespace vodrin::render
