// SPDX-License-Identifier: ISC
// vodrin-render bench: how fast a plug-in processes, on this machine, in
// nanoseconds per frame and as a multiple of real time.
#include <algorithm>
#include <cstdio>

#include "BenchOptions.h"
#include "Benchmark.h"
#include "Commands.h"
#include "HostError.h"
#include "PluginSetup.h"
#include "UsageError.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Runs the bench subcommand from its command line to the printed report. benchCommand parses the
// options, opens the plug-in and checks the request against the inputs, outputs and precision it
// has. The plug-in must be switched to its precision and prepared before runBenchmark, which
// starts processing at once. The figures are printed per repeat, then as one median line.
std::string benchUsage() {
    return "Usage: vodrin-render bench PLUGIN.so [OPTIONS]\n"
           "Times the plug-in on generated noise (-12 dBFS) and prints, per repeat and\n"
           "as the median of the repeats, the nanoseconds it takes per frame (all\n"
           "channels of one sample time) and the realtime factor (seconds of audio\n"
           "processed per second, on one core). Half a second of audio is processed\n"
           "first, untimed.\n"
           "\n" +
           formatOptions(benchOptionTable()) +
           "\n"
           "The last line, \"median: ...\", is the one to compare plug-ins by; run them\n"
           "on an otherwise idle machine.\n";
}

}  // namespace

int benchCommand(int argc, char** argv) {
    const BenchOptions options = parseBenchOptions(argc, argv);
    // Answered before a plug-in is looked for, so --help needs none.
    if (options.help) {
        std::fputs(benchUsage().c_str(), stdout);
        return kExitOk;
    }
    const vodrin::host::PluginLocation location = resolvePlugin(options.plugin.plugin);
    auto plugin = openConfiguredPlugin(location, options.plugin);
    const int inputs = plugin->inputCount();
    // The default 0 passes for any plug-in. Asking for 3 channels on one with 2 inputs is a
    // mistake in the command line, so it throws UsageError and not HostError.
    if (options.channels > inputs)
        throw UsageError("--channels " + std::to_string(options.channels) + ": the plug-in has " +
                         std::to_string(inputs) + " input(s)");
    if (plugin->outputCount() < 1) throw HostError("the plug-in has no audio output");
    // Called for single precision as well, so the plug-in's mode is set explicitly either way.
    if (!plugin->setDoublePrecision(options.doublePrecision))
        throw HostError(std::string("the plug-in cannot process in double precision") +
                        (plugin->vst2() ? " (no canDoubleReplacing flag)" : ""));
    // A plug-in that works differently offline is timed the way it runs live.
    plugin->setOffline(false);
    if (!plugin->prepare(options.sampleRate, options.blockSize))
        throw HostError("the plug-in refused to process at the given rate and block size");

    // warmUpSeconds is left at its default of 0.5, the half second the usage text promises.
    BenchSettings settings;
    settings.sampleRate = options.sampleRate;
    settings.blockSize = options.blockSize;
    // The 0 that means "all" has to become a real count here: runBenchmark would take it literally
    // and feed no input at all.
    settings.channels = options.channels == 0 ? inputs : options.channels;
    settings.seconds = options.seconds;
    settings.repeats = options.repeats;
    settings.doublePrecision = options.doublePrecision;

    std::printf("plug-in: %s (%s, %s)\n", plugin->name().c_str(), formatTitle(plugin->format()),
                location.path.c_str());
    std::printf("bench: %.0f Hz, %d-frame blocks, noise into %d of %d input(s), %d output(s), %s "
                "precision\n",
                settings.sampleRate, settings.blockSize, settings.channels, inputs,
                plugin->outputCount(), settings.doublePrecision ? "double" : "single");
    // Shows the header before the long silent run, also when stdout is a pipe or a file and
    // therefore fully buffered.
    std::fflush(stdout);
    const BenchResult result = runBenchmark(*plugin, settings);
    std::printf("each repeat: %lld frames in %lld blocks\n",
                static_cast<long long>(result.framesPerRepeat),
                static_cast<long long>(result.blocksPerRepeat));
    for (size_t i = 0; i < result.nsPerFrame.size(); ++i)
        std::printf("repeat %zu: %.2f ns per frame, realtime factor %.1f\n", i + 1,
                    result.nsPerFrame[i],
                    realtimeFactor(result.nsPerFrame[i], settings.sampleRate));
    // medianOf sorts its own copy, so nsPerFrame keeps the order of the repeats.
    const double median = medianOf(result.nsPerFrame);
    // Dereferencing both iterators below needs at least one value; runBenchmark refuses fewer than
    // one repeat and adds one value for each.
    const auto [fastest, slowest] =
        std::minmax_element(result.nsPerFrame.begin(), result.nsPerFrame.end());
    std::printf("median: %.2f ns per frame (min %.2f, max %.2f over %d repeats), realtime factor "
                "%.1f\n",
                median, *fastest, *slowest, settings.repeats,
                realtimeFactor(median, settings.sampleRate));
    plugin->release();
    return kExitOk;
}

}  // namespace vodrin::render
