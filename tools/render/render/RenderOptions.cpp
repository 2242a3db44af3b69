// SPDX-License-Identifier: ISC
#include "RenderOptions.h"

#include "ArgumentScanner.h"

namespace vodrin::render {

namespace {

// The entries here are shared by both tables, so render and demo show the same help for them.
// Fields are the short name, long name, value name and help text; nullptr means there is no short
// name or no value. The range is only text: the parser checks against kMaxBlockSize, so change
// both together.
const OptionEntry kBlockOption = {"-b", "--block", "N",
                                  "block size in frames, 1 to 65536 (default 512)"};
const OptionEntry kFormatOption = {nullptr, "--format", "NAME",
                                   "the output's container whatever its extension"};
// The help and the checks in parseRenderOptions state the same rule: 16 and 24 are integer only,
// 64 is floating point only, and 32 can be either.
const OptionEntry kBitsOption = {nullptr, "--bits", "N",
                                 "the output's sample size: 16, 24 or 32 (integer),\n"
                                 "or with --float 32 or 64 (default: the input's)"};
const OptionEntry kFloatOption = {nullptr, "--float", nullptr,
                                  "write floating-point samples (32-bit unless --bits 64)"};
const OptionEntry kDoubleOption = {nullptr, "--double", nullptr,
                                   "process in double precision (refused when the\n"
                                   "plug-in cannot)"};
const OptionEntry kSplitOption = {nullptr, "--split-channels", nullptr,
                                  "run one instance of the plug-in per channel, each\n"
                                  "fed as a mono file (a mono plug-in on a stereo file)"};
const OptionEntry kLatencyOption = {nullptr, "--compensate-latency", nullptr,
                                    "drop the plug-in's first initialDelay output frames\n"
                                    "and flush its tail, so output lines up with input"};
const OptionEntry kGainOption = {nullptr, "--gain", "DB",
                                 "scale the output by DB decibels before writing"};
// Cannot be combined with a --gain other than 0; parseRenderOptions refuses the pair.
const OptionEntry kNormalizeOption = {nullptr, "--normalize", "DB",
                                      "scale the whole output so its peak is DB dBFS\n"
                                      "(rendered first into a scratch file beside it)"};

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. An
// option needs an entry here for the help and a branch in parseRenderOptions to take effect.
const OptionTable& renderOptionTable() {
    static const OptionTable table = {
        {"-p", "--plugin", "PLUGIN",
         "the plug-in (or as the first of two positional words;\n"
         "default: ~/.vst/vodrin-filter.so, then the build tree's)"},
        {"-o", "--output", "FILE",
         "the output audio file, - for standard output\n"
         "(required; without INPUT the demo is rendered into it)"},
        kFormatOption,
        kBitsOption,
        kFloatOption,
        kBlockOption,
        {"-r", "--rate", "HZ", "sample rate of the demo (default 44100)"},
        kDoubleOption,
        kSplitOption,
        kParamOption,
        kPresetOption,
        kChunkOption,
        kRawChunkOption,
        kSaveChunkOption,
        kLatencyOption,
        kGainOption,
        kNormalizeOption,
        {nullptr, "--allow-truncated", nullptr,
         "render an input that ends before its header says\n"
         "(refused otherwise)"},
        {nullptr, "--refuse-non-finite", nullptr,
         "fail when the output holds NaN or infinity\n"
         "(written as silence otherwise)"},
        kQuietOption,
        kVerboseOption,
        kHelpOption,
    };
    return table;
}

// Differs from the render table in the help for -p, -o and --rate, and in lacking
// --allow-truncated, which only concerns an input file, and --refuse-non-finite.
const OptionTable& demoOptionTable() {
    static const OptionTable table = {
        {"-p", "--plugin", "PLUGIN",
         "the plug-in (or as the positional PLUGIN; default:\n"
         "~/.vst/vodrin-filter.so, then the build tree's)"},
        {"-o", "--output", "FILE",
         "the output audio file, - for standard output\n"
         "(default demo.wav)"},
        kFormatOption,
        kBitsOption,
        kFloatOption,
        kBlockOption,
        {"-r", "--rate", "HZ", "sample rate (default 44100)"},
        kDoubleOption,
        kSplitOption,
        kParamOption,
        kPresetOption,
        kChunkOption,
        kRawChunkOption,
        kSaveChunkOption,
        kLatencyOption,
        kGainOption,
        kNormalizeOption,
        kQuietOption,
        kVerboseOption,
        kHelpOption,
    };
    return table;
}

// One parser serves both commands; `table` is what tells them apart. Single values are checked as
// they are read, combinations only after the loop, and a bad value or combination throws
// UsageError.
RenderOptions parseRenderOptions(int argc, char** argv, const OptionTable& table) {
    RenderOptions options;
    ArgumentScanner args(argc, argv, table);
    while (args.next()) {
        if (!args.isOption()) {
            // Words are only collected here, since their meaning depends on the command and on
            // whether -p was given, perhaps later on the line.
            options.positional.push_back(args.word());
        } else if (readPluginOption(args, options.plugin)) {
        } else if (readPresetOption(args, options.plugin)) {
        } else if (readVerbosityOption(args, options.verbosity)) {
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
            // Recorded apart from the value so that renderCommand can refuse --rate with an input
            // file even when it equals the default.
            options.sampleRateGiven = true;
        } else if (args.is({"--bits"})) {
            // Kept as text so that the message can quote what was typed.
            const std::string bits = args.value();
            options.bits = parseWhole("--bits", bits, 8, 64);
            // The range check above lets through sizes such as 20, which are refused here. Whether
            // 64 is allowed depends on --float, which may still follow, so that is left until
            // after the loop.
            if (options.bits != 16 && options.bits != 24 && options.bits != 32 &&
                options.bits != 64)
                throw UsageError("--bits expects 16, 24 or 32 (64 with --float), not " + bits);
        } else if (args.is({"--float"})) {
            options.floatSamples = args.flag();
        } else if (args.is({"--split-channels"})) {
            options.splitChannels = args.flag();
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
            // Both limits are allowed. The message spells out 96, so it has to change along with
            // kMaxGainDb.
            if (options.gainDb < -kMaxGainDb || options.gainDb > kMaxGainDb)
                throw UsageError("--gain expects decibels from -96 to 96, not " + gain);
        } else if (args.is({"--normalize"})) {
            const std::string peak = args.value();
            options.normalizeDb = parseNumber("--normalize", peak);
            // A separate flag is needed because 0 dBFS is a valid target, so the level alone
            // cannot show whether the option was given.
            options.normalize = true;
            // The target stops at 0 dBFS because anything higher would put the peak beyond full
            // scale.
            if (options.normalizeDb < -kMaxGainDb || options.normalizeDb > 0.0)
                throw UsageError("--normalize expects a peak in dBFS from -96 to 0, not " + peak);
        } else {
            // Reached when no branch above took the option, such as one listed in the table but
            // not handled here.
            args.unhandledOption();
        }
    }
    // Checked after the loop so that the order of the options does not matter: "--bits 64 --float"
    // and "--float --bits 64" are both accepted. --float without --bits passes too.
    if (options.floatSamples && (options.bits == 16 || options.bits == 24))
        throw UsageError("--float takes --bits 32 or 64, not " + std::to_string(options.bits));
    if (!options.floatSamples && options.bits == 64)
        throw UsageError("--bits 64 is for floating-point samples; add --float");
    // Compares the value with 0, so "--gain 0" next to --normalize is accepted: it asks for no
    // change of level.
    if (options.normalize && options.gainDb != 0.0)
        throw UsageError("--gain and --normalize both set the output's level; give one");
    return options;
}

}  // namespace vodrin::render
