// SPDX-License-Identifier: ISC
// vodrin-render render: an audio file (or the demo) through a plug-in to a file.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AudioFile.h"
#include "ChannelMap.h"
#include "Commands.h"
#include "DemoSignal.h"
#include "FileIdentity.h"
#include "FiniteSamples.h"
#include "HostError.h"
#include "OutputFormat.h"
#include "OutputLevel.h"
#include "PluginSetup.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "ReplacedFile.h"
#include "Status.h"
#include "UsageError.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

// Latencies beyond this (about six minutes at 44.1 kHz) are taken as nonsense.
constexpr VstInt32 kMaxLatency = 1 << 24;
// Stands in for the input's format word when there is no input, so a demo render defaults to
// 24-bit samples.
constexpr int kDemoFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr VstInt32 kOfflineProcessLevel = 4;

// renderToFile calls this for each instance before prepare, so a refusal comes before any audio is
// processed.
void choosePrecision(PluginInstance& plugin, bool doublePrecision) {
    if (plugin.setProcessPrecision(doublePrecision)) return;
    throw HostError("the plug-in \"" + plugin.effectName() +
                    "\" cannot process in double precision (no canDoubleReplacing flag)");
}

// The value comes from the plug-in, so it is range-checked before the renderer uses it.
// renderToFile asks after prepare, once sample rate and block size are set.
VstInt32 checkedLatency(PluginInstance& plugin) {
    const VstInt32 latency = plugin.initialDelay();
    if (latency < 0 || latency > kMaxLatency)
        throw HostError("the plug-in reports an impossible latency of " + std::to_string(latency) +
                        " samples");
    return latency;
}

// Every file the command reads against every file it writes, before any work.
void checkFiles(const RenderOptions& options, const std::string& pluginPath,
                const std::string& input, const std::string& output) {
    // Optional paths are added only when given, so an empty name is never compared. The plug-in
    // counts as a file that is read, which keeps -o from overwriting it.
    std::vector<FileUse> reads = {{"the plug-in", pluginPath}};
    if (!input.empty()) reads.push_back({"the input audio", input});
    if (!options.plugin.chunkIn.empty()) reads.push_back({"--chunk", options.plugin.chunkIn});
    std::vector<FileUse> writes = {{"the output", output}};
    if (!options.plugin.chunkOut.empty())
        writes.push_back({"--save-chunk", options.plugin.chunkOut});
    checkFileUses(reads, writes);
}

// A complete file is returned at once. A truncated one is an error unless `allowTruncated` is set,
// and then the reader is returned as it is, with length() giving the frames the file really holds.
std::unique_ptr<AudioFileReader> openInput(const std::string& path, bool allowTruncated) {
    auto reader = std::make_unique<AudioFileReader>(path);
    if (!reader->truncated()) return reader;
    const std::string what = reader->name() + " ends before its header says: it announces " +
                             std::to_string(reader->announcedFrames()) +
                             " frames, the file holds " + std::to_string(reader->length());
    if (!allowTruncated)
        throw HostError(what + " (cut short?); --allow-truncated renders what is there");
    // Written straight to stderr rather than through status, so the warning does not depend on the
    // verbosity.
    std::fprintf(stderr, "vodrin-render: warning: %s; rendering those\n", what.c_str());
    return reader;
}

std::string containerList() {
    std::string list;
    for (const std::string& name : writableContainers()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Appended to both the render and the demo usage text, so the wording has to fit both commands.
const char kChannelsHelp[] =
    "Channels: a mono file feeds every plug-in input and is written from the\n"
    "plug-in's first output; a file with more channels feeds the inputs one to\n"
    "one (spare inputs get silence) and is written from the same outputs. A file\n"
    "with more channels than the plug-in has inputs or outputs is refused, unless\n"
    "--split-channels runs one instance per channel.\n"
    "\n"
    "Files: no output may be a file the command reads (the input, the plug-in,\n"
    "the chunk) or another output. Each output is written under a temporary\n"
    "name beside it and takes its name only when complete; standard output, a\n"
    "FIFO or a device is never replaced: the finished file is copied into it.\n"
    "A symbolic link in a sticky, world-writable folder (/tmp) is followed\n"
    "only when it is the user's or the folder owner's.\n"
    "\n"
    "NaN and infinity never reach the file: they are written as silence and\n"
    "counted (the first one's frame and channel are named), or the render\n"
    "fails with --refuse-non-finite.\n"
    "\n"
    "Status lines go to standard error (none with -q); -v adds every parameter\n"
    "as the plug-in shows it once set up. A render whose output reaches full\n"
    "scale says how many samples did and the peak level.\n";

// The container list is built at run time, so the help names what this build can write rather than
// a fixed set.
std::string renderUsage() {
    return "Usage: vodrin-render render [PLUGIN] INPUT -o FILE [OPTIONS]\n"
           "       vodrin-render render [PLUGIN] -o FILE [OPTIONS]   (the demo)\n"
           "Renders INPUT (a WAV, FLAC, AIFF or Ogg file; - reads standard input)\n"
           "through the plug-in to the -o file (- is standard output, as WAV unless\n"
           "--format says), in the container its extension names or --format gives\n"
           "(" +
           containerList() +
           "), with the input's sample format (or --bits\n"
           "and --float), rate, channel count and length. An input that is a pipe is\n"
           "read once, whole, before the render. Without INPUT the built-in\n"
           "demo (see vodrin-render demo) is rendered into the -o file. A single\n"
           "positional word is the plug-in when it names one (.so, .vst3, .lv2, .clap,\n"
           "a folder or a URI), else the INPUT. render is also run when no command is\n"
           "named.\n"
           "\n" +
           formatOptions(renderOptionTable()) + "\n" + kChannelsHelp;
}

std::string demoUsage() {
    return "Usage: vodrin-render demo [PLUGIN] [-o FILE] [OPTIONS]\n"
           "Renders the built-in demo (noise bursts, then a sine sweep from 20 Hz to\n"
           "20 kHz, 24-bit, stereo when the plug-in has two inputs) through the plug-in\n"
           "to demo.wav, or to the -o file.\n"
           "\n" +
           formatOptions(demoOptionTable()) + "\n" + kChannelsHelp;
}

// With split channels the map describes one instance fed a single channel, so the instance count
// is put in front of it.
std::string channelText(const RenderOptions& options, const ChannelMap& map, int channels) {
    if (!options.splitChannels) return map.describe();
    return std::to_string(channels) + " instance(s), one per file channel: " + map.describe() +
           " in each";
}

// Renders `input` (the demo when empty) to `output`.
int renderToFile(const RenderOptions& options, const std::string& input,
                 const std::string& output) {
    // The order below matters: file clashes and unwritable formats are refused first, then the
    // source and the plug-in are opened, then the instances are prepared, and only then does audio
    // flow. Errors are thrown, so reaching the end means success.
    const Verbosity verbosity = options.verbosity;
    const std::string pluginPath = resolvePluginPath(options.plugin.plugin);
    checkFiles(options, pluginPath, input, output);
    // A container or sample format this build cannot write is refused before
    // anything is read.
    withSampleFormat(outputFormatFor(output, options.format, kDemoFormat), options.bits,
                     options.floatSamples, output);

    // Stays null when there is no input. The demo cannot be built yet, because its channel count
    // depends on the plug-in opened further down.
    std::unique_ptr<FrameSource> source;
    int sourceFormat = kDemoFormat;
    if (!input.empty()) {
        auto reader = openInput(input, options.allowTruncated);
        sourceFormat = reader->format().format;
        source = std::move(reader);
    }
    // Worked out again now that the input's real format is known: the earlier check used the
    // demo's format, while a name without an extension or a run without --bits takes these from
    // the source.
    const int outputFormat = withSampleFormat(outputFormatFor(output, options.format, sourceFormat),
                                              options.bits, options.floatSamples, output);
    ReplacedFile outputFile(output);
    const std::unique_ptr<ReplacedFile> chunkFile = chunkOutput(options.plugin);

    // The demo is stereo for a plug-in with two inputs, or run per channel.
    auto first = openConfiguredPlugin(pluginPath, options.plugin);
    // Two channels when the plug-in has two or more inputs or channels are split, otherwise one. A
    // mono plug-in with --split-channels therefore gets a stereo demo and two instances.
    if (!source)
        source = std::make_unique<DemoSignal>(
            options.sampleRate, first->numInputs() >= 2 || options.splitChannels ? 2 : 1);
    const int channels = source->channels();
    std::vector<std::unique_ptr<PluginInstance>> instances;
    instances.push_back(std::move(first));
    // The loop starts at 1 because `first` already serves channel 0. Each further instance is
    // opened with the same options, so a stereo file gives two plug-ins set up alike.
    if (options.splitChannels)
        for (int c = 1; c < channels; ++c)
            instances.push_back(openConfiguredPlugin(pluginPath, options.plugin));
    PluginInstance& plugin = *instances.front();
    const int rate = static_cast<int>(source->sampleRate());
    // Has to wait until here, since the channel count and rate come from the source, and for the
    // demo the count comes from the plug-in.
    checkWritable(outputFormat, channels, rate, output);
    // When splitting, each instance sees one channel, so the map is made for 1 whatever the file
    // holds. The extra text, which points to --split-channels, is passed only when that option is
    // not already in use.
    const ChannelMap map =
        options.splitChannels
            ? ChannelMap::make(1, plugin.numInputs(), plugin.numOutputs())
            : ChannelMap::make(channels, plugin.numInputs(), plugin.numOutputs(),
                               "; --split-channels runs one instance per channel");
    // Precision and process level are set before prepare, which gets the source's own sample rate
    // and the block size the renderer will use.
    for (auto& instance : instances) {
        choosePrecision(*instance, options.doublePrecision);
        instance->host().setProcessLevel(kOfflineProcessLevel);
        instance->prepare(source->sampleRate(), options.blockSize);
    }

    RenderSettings settings;
    settings.blockSize = options.blockSize;
    settings.doublePrecision = options.doublePrecision;
    settings.compensateLatency = options.compensateLatency;
    settings.latency = checkedLatency(plugin);
    // All lanes share the single `settings.latency`, so one instance with a different delay would
    // come out shifted against the other channels.
    for (auto& instance : instances)
        if (checkedLatency(*instance) != settings.latency)
            throw HostError("the plug-in's instances report different latencies");

    status(verbosity, "plug-in: " + plugin.effectName() + " (" + pluginPath + ")");
    status(verbosity, "channels: " + channelText(options, map, channels));
    status(verbosity,
           "latency: " + std::to_string(settings.latency) + " samples" +
               (settings.latency == 0        ? ""
                : settings.compensateLatency ? " (compensated)"
                                             : " (not compensated; see --compensate-latency)"));
    for (const std::string& line : settingLines(plugin)) detail(verbosity, line);

    // Plain pointers for the renderer; `instances` keeps ownership and must not be changed while
    // they are in use.
    std::vector<PluginInstance*> lanes;
    for (auto& instance : instances) lanes.push_back(instance.get());
    // Shared by the plain and the normalizing path. It reads `source` to its end, so it can be
    // called only once per render. A quiet run passes a length of 0, which disables the bar.
    auto run = [&](FrameSink& sink) {
        ProgressBar bar(verbosity == Verbosity::quiet ? 0 : source->length(), source->sampleRate());
        const ProgressCallback progress = [&](int64_t done) { bar.update(done); };
        const RenderResult done =
            options.splitChannels ? renderSplitChannels(lanes, *source, sink, settings, progress)
                                  : renderStream(plugin, map, *source, sink, settings, progress);
        // Clears the bar before the status lines and warnings that follow. If rendering throws,
        // the bar's destructor does it instead.
        bar.finish();
        return done;
    };

    LevelReport level;
    NonFiniteReport nonFinite;
    RenderResult result;
    // Samples pass from the meter to the finite filter to the writer. The meter applies the gain
    // first, so the report describes the scaled signal; --gain -6 multiplies by 10^(-6/20), about
    // 0.501.
    if (!options.normalize) {
        AudioFileWriter writer(outputFile, outputFormat, channels, rate);
        FiniteSampleSink finite(writer, channels, options.refuseNonFinite, output);
        LevelMeterSink meter(finite, channels, std::pow(10.0, options.gainDb / 20.0));
        result = run(meter);
        writer.close();
        level = meter.report();
        nonFinite = finite.report();
    } else {
        // The peak is known only at the end: render into a float scratch file
        // beside the output, then copy it over at the gain that peak asks for.
        ReplacedFile scratch(output);
        // Floating-point samples keep values above 1.0, so a render that overshoots can still be
        // scaled down without clipping. W64 has 64-bit sizes and so is not held to WAV's 4 GB
        // limit.
        const int scratchFormat =
            SF_FORMAT_W64 | (options.doublePrecision ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
        {
            AudioFileWriter scratchWriter(scratch, scratchFormat, channels, rate);
            // No gain and no finite filter in this pass: NaN and infinity go into the scratch
            // file, are ignored in the peak, and meet the filter in the second pass.
            LevelMeterSink meter(scratchWriter, channels);
            result = run(meter);
            // The scratch file has to be complete before it is reopened for reading through
            // temporaryPath() below.
            scratchWriter.finish();
            level = meter.report();
        }
        // With a peak of 0.5 (-6.02 dBFS) and --normalize -1 the gain is +5.02 dB. Silence has a
        // level of -inf and would ask for infinite gain, so it gets 0 dB.
        const double gainDb = level.peak > 0.0 ? options.normalizeDb - peakDbfs(level.peak) : 0.0;
        AudioFileWriter writer(outputFile, outputFormat, channels, rate);
        FiniteSampleSink finite(writer, channels, options.refuseNonFinite, output);
        LevelMeterSink meter(finite, channels, std::pow(10.0, gainDb / 20.0));
        AudioFileReader rendered(scratch.temporaryPath());
        // One block of interleaved samples. Reading as double serves both scratch formats, since
        // every float fits a double exactly.
        std::vector<double> frames(static_cast<size_t>(options.blockSize) *
                                   static_cast<size_t>(channels));
        for (int64_t got = 0; (got = rendered.read(frames.data(), options.blockSize)) > 0;)
            meter.write(frames.data(), got);
        writer.close();
        // Has to come before `level` is replaced below, because it reports the peak as rendered,
        // before normalizing.
        status(verbosity, printed("normalized: peak %.2f dBFS, %+.2f dB of gain",
                                  peakDbfs(level.peak), gainDb));
        // From here on the report is that of the scaled output, so the clipping warnings describe
        // what was written and not the scratch file.
        level = meter.report();
        nonFinite = finite.report();
    }
    // Every instance is suspended before the chunk is taken. With split channels only the first
    // instance's state is saved.
    for (auto& instance : instances) instance->suspend();
    saveChunk(plugin, chunkFile.get());
    status(verbosity, printed("wrote %lld frames (%s, %d Hz, %d channel(s), %s precision) to %s",
                              static_cast<long long>(result.outputFrames),
                              describeFormat(outputFormat).c_str(), rate, channels,
                              options.doublePrecision ? "double" : "single", output.c_str()));
    // Warnings bypass status and go to stderr whatever the verbosity. They do not change the exit
    // code.
    for (const std::string& warning :
         clippingWarnings(level, clipsAtFullScale(outputFormat), sampleFormatWords(outputFormat)))
        std::fprintf(stderr, "vodrin-render: %s\n", warning.c_str());
    if (nonFinite.count > 0)
        std::fprintf(stderr, "vodrin-render: %s\n", nonFiniteWarning(nonFinite).c_str());
    return kExitOk;
}

}  // namespace

int renderCommand(int argc, char** argv) {
    // Help is answered before the words and the output are checked, so it works without a complete
    // command line.
    RenderOptions options = parseRenderOptions(argc, argv, renderOptionTable());
    if (options.help) {
        std::fputs(renderUsage().c_str(), stdout);
        return kExitOk;
    }
    // [PLUGIN] INPUT, or PLUGIN alone for the demo; with -p every word is the input.
    std::vector<std::string> words = options.positional;
    // "filter.so in.wav" gives plug-in and input; "filter.so" alone gives the plug-in and the
    // demo; "in.wav" alone stays the input. With -p no word is taken as the plug-in, so two words
    // are refused below.
    if (options.plugin.plugin.empty() &&
        (words.size() == 2 || (words.size() == 1 && namesPlugin(words.front())))) {
        options.plugin.plugin = words.front();
        words.erase(words.begin());
    }
    if (words.size() > 1) throw UsageError("render takes one input file at most");
    const std::string input = words.empty() ? "" : words.front();
    if (!input.empty() && options.output.empty())
        throw UsageError("give the output file with -o FILE");
    // Only the demo command has a default output name; render insists on -o even without an input.
    if (input.empty() && options.output.empty())
        throw UsageError("give an INPUT and -o FILE, or -o FILE alone for the demo "
                         "(vodrin-render demo writes demo.wav)");
    // Tests whether --rate was given, not its value, so naming the default rate is refused too.
    if (!input.empty() && options.sampleRateGiven)
        throw UsageError("--rate is for the demo; a file renders at its own rate");
    return renderToFile(options, input, options.output);
}

int demoCommand(int argc, char** argv) {
    RenderOptions options = parseRenderOptions(argc, argv, demoOptionTable());
    if (options.help) {
        std::fputs(demoUsage().c_str(), stdout);
        return kExitOk;
    }
    // Words here can only name the plug-in, since the demo takes no input. The empty input passed
    // below is what selects the demo signal.
    for (const std::string& word : options.positional) setPositionalPlugin(options.plugin, word);
    return renderToFile(options, "", options.output.empty() ? "demo.wav" : options.output);
}

}  // namespace vodrin::render
