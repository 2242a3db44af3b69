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

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

// Latencies beyond this (about six minutes at 44.1 kHz) are taken as nonsense.
constexpr VstInt32 kMaxLatency = 1 << 24;
constexpr int kDemoFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr VstInt32 kOfflineProcessLevel = 4;

void choosePrecision(PluginInstance& plugin, bool doublePrecision) {
    if (plugin.setProcessPrecision(doublePrecision)) return;
    throw HostError("the plug-in \"" + plugin.effectName() +
                    "\" cannot process in double precision (no canDoubleReplacing flag)");
}

VstInt32 checkedLatency(PluginInstance& plugin) {
    const VstInt32 latency = plugin.initialDelay();
    if (latency < 0 || latency > kMaxLatency)
        throw HostError("the plug-in reports an impossible latency of " + std::to_string(latency) +
                        " samples");
    return latency;
}

// Every file the command reads against every file it writes, before any work.
void checkFiles(const RenderOptions& options, const std::string& pluginPath,
                const std::string& output) {
    std::vector<FileUse> reads = {{"the plug-in", pluginPath}};
    if (!options.positional.empty()) reads.push_back({"the input audio", options.positional[0]});
    if (!options.plugin.chunkIn.empty()) reads.push_back({"--chunk", options.plugin.chunkIn});
    std::vector<FileUse> writes = {{"the output", output}};
    if (!options.plugin.chunkOut.empty())
        writes.push_back({"--save-chunk", options.plugin.chunkOut});
    checkFileUses(reads, writes);
}

std::unique_ptr<AudioFileReader> openInput(const std::string& path, bool allowTruncated) {
    auto reader = std::make_unique<AudioFileReader>(path);
    if (!reader->truncated()) return reader;
    const std::string what = reader->name() + " ends before its header says: it announces " +
                             std::to_string(reader->announcedFrames()) +
                             " frames, the file holds " + std::to_string(reader->length());
    if (!allowTruncated)
        throw HostError(what + " (cut short?); --allow-truncated renders what is there");
    std::fprintf(stderr, "vodrin-render: warning: %s; rendering those\n", what.c_str());
    return reader;
}

std::string containerList() {
    std::string list;
    for (const std::string& name : writableContainers()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string renderUsage() {
    return "Usage: vodrin-render [render] [OPTIONS] [INPUT]\n"
           "Renders INPUT (a WAV, FLAC, AIFF or Ogg file; - reads standard input)\n"
           "through the plug-in to the -o file (- is standard output, as WAV unless\n"
           "--format says), in the container its extension names or --format gives\n"
           "(" +
           containerList() +
           "), with the input's sample format, rate,\n"
           "channel count and length. An input that is a pipe is read once, whole,\n"
           "before the render. Without INPUT a built-in demo (noise bursts,\n"
           "then a sine sweep from 20 Hz to 20 kHz) is rendered, to demo.wav unless\n"
           "-o names another file.\n"
           "\n" +
           formatOptions(renderOptionTable()) +
           "\n"
           "Channels: a mono file feeds every plug-in input and is written from the\n"
           "plug-in's first output; a file with more channels feeds the inputs one to\n"
           "one (spare inputs get silence) and is written from the same outputs. A file\n"
           "with more channels than the plug-in has inputs or outputs is refused.\n"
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
           "A render whose output reaches full scale says how many samples did and\n"
           "the peak level.\n";
}

}  // namespace

int renderCommand(int argc, char** argv) {
    const RenderOptions options = parseRenderOptions(argc, argv);
    if (options.help) {
        std::fputs(renderUsage().c_str(), stdout);
        return kExitOk;
    }
    if (options.positional.size() > 1) throw UsageError("render takes one input file at most");
    const bool fromFile = !options.positional.empty();
    if (fromFile && options.output.empty()) throw UsageError("give the output file with -o FILE");
    if (fromFile && options.sampleRateGiven)
        throw UsageError("--rate is for the demo; a file renders at its own rate");
    const std::string output = options.output.empty() ? "demo.wav" : options.output;
    const std::string pluginPath = resolvePluginPath(options.plugin.plugin);
    checkFiles(options, pluginPath, output);
    // A container this build cannot write is refused before anything is read.
    outputFormatFor(output, options.format, kDemoFormat);

    std::unique_ptr<FrameSource> source;
    int sourceFormat = kDemoFormat;
    if (fromFile) {
        auto reader = openInput(options.positional.front(), options.allowTruncated);
        sourceFormat = reader->format().format;
        source = std::move(reader);
    }
    const int outputFormat = outputFormatFor(output, options.format, sourceFormat);
    ReplacedFile outputFile(output);
    const std::unique_ptr<ReplacedFile> chunkFile = chunkOutput(options.plugin);

    auto plugin = openConfiguredPlugin(pluginPath, options.plugin);
    if (!source)
        source = std::make_unique<DemoSignal>(options.sampleRate, plugin->numInputs() >= 2 ? 2 : 1);
    const int rate = static_cast<int>(source->sampleRate());
    checkWritable(outputFormat, source->channels(), rate, output);
    const ChannelMap map =
        ChannelMap::make(source->channels(), plugin->numInputs(), plugin->numOutputs());
    choosePrecision(*plugin, options.doublePrecision);
    plugin->host().setProcessLevel(kOfflineProcessLevel);
    plugin->prepare(source->sampleRate(), options.blockSize);

    RenderSettings settings;
    settings.blockSize = options.blockSize;
    settings.doublePrecision = options.doublePrecision;
    settings.compensateLatency = options.compensateLatency;
    settings.latency = checkedLatency(*plugin);

    std::printf("plug-in: %s (%s)\n", plugin->effectName().c_str(), pluginPath.c_str());
    std::printf("channels: %s\n", map.describe().c_str());
    std::printf("latency: %d samples%s\n", settings.latency,
                settings.latency == 0        ? ""
                : settings.compensateLatency ? " (compensated)"
                                             : " (not compensated; see --compensate-latency)");
    std::fflush(stdout);

    LevelReport level;
    NonFiniteReport nonFinite;
    RenderResult result;
    if (!options.normalize) {
        AudioFileWriter writer(outputFile, outputFormat, source->channels(), rate);
        FiniteSampleSink finite(writer, source->channels(), options.refuseNonFinite, output);
        LevelMeterSink meter(finite, source->channels(), std::pow(10.0, options.gainDb / 20.0));
        ProgressBar bar(source->length(), source->sampleRate());
        result = renderStream(*plugin, map, *source, meter, settings,
                              [&](int64_t done) { bar.update(done); });
        bar.finish();
        writer.close();
        level = meter.report();
        nonFinite = finite.report();
    } else {
        // The peak is known only at the end: render into a float scratch file
        // beside the output, then copy it over at the gain that peak asks for.
        ReplacedFile scratch(output);
        const int scratchFormat =
            SF_FORMAT_W64 | (options.doublePrecision ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
        {
            AudioFileWriter scratchWriter(scratch, scratchFormat, source->channels(), rate);
            LevelMeterSink meter(scratchWriter, source->channels());
            ProgressBar bar(source->length(), source->sampleRate());
            result = renderStream(*plugin, map, *source, meter, settings,
                                  [&](int64_t done) { bar.update(done); });
            bar.finish();
            scratchWriter.finish();
            level = meter.report();
        }
        const double gainDb = level.peak > 0.0 ? options.normalizeDb - peakDbfs(level.peak) : 0.0;
        AudioFileWriter writer(outputFile, outputFormat, source->channels(), rate);
        FiniteSampleSink finite(writer, source->channels(), options.refuseNonFinite, output);
        LevelMeterSink meter(finite, source->channels(), std::pow(10.0, gainDb / 20.0));
        AudioFileReader rendered(scratch.temporaryPath());
        std::vector<double> frames(static_cast<size_t>(options.blockSize) *
                                   static_cast<size_t>(source->channels()));
        for (int64_t got = 0; (got = rendered.read(frames.data(), options.blockSize)) > 0;)
            meter.write(frames.data(), got);
        writer.close();
        std::printf("normalized: peak %.2f dBFS, %+.2f dB of gain\n", peakDbfs(level.peak), gainDb);
        level = meter.report();
        nonFinite = finite.report();
    }
    plugin->suspend();
    saveChunk(*plugin, chunkFile.get());
    std::printf("wrote %lld frames (%s, %d Hz, %d channel(s), %s precision) to %s\n",
                static_cast<long long>(result.outputFrames), describeFormat(outputFormat).c_str(),
                rate, source->channels(), options.doublePrecision ? "double" : "single",
                output.c_str());
    std::fflush(stdout);
    for (const std::string& warning :
         clippingWarnings(level, clipsAtFullScale(outputFormat), sampleFormatWords(outputFormat)))
        std::fprintf(stderr, "vodrin-render: %s\n", warning.c_str());
    if (nonFinite.count > 0)
        std::fprintf(stderr, "vodrin-render: %s\n", nonFiniteWarning(nonFinite).c_str());
    return kExitOk;
}

}  // namespace vodrin::render
