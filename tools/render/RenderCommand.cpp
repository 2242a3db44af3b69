// vodrin-render render: an audio file (or the demo) through a plug-in to a file.
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "AudioFile.h"
#include "ChannelMap.h"
#include "Commands.h"
#include "DemoSignal.h"
#include "HostError.h"
#include "Options.h"
#include "PluginSetup.h"
#include "ProgressBar.h"
#include "Renderer.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

// Latencies beyond this (about six minutes at 44.1 kHz) are taken as nonsense.
constexpr VstInt32 kMaxLatency = 1 << 24;
constexpr int kDemoFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr VstInt32 kOfflineProcessLevel = 4;

// Writing the output over the input would destroy the input while it is read.
bool sameFile(const std::string& a, const std::string& b) {
  // Device and inode are compared rather than the paths, so links and different spellings of one
  // file are caught. An output that doesn't exist yet fails stat and counts as different.
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void choosePrecision(PluginInstance& plugin, bool doublePrecision) {
  if (plugin.setProcessPrecision(doublePrecision)) return;
  throw HostError("the plug-in \"" + plugin.effectName() +
                  "\" cannot process in double precision (no canDoubleReplacing flag)");
}

// Accepts 0 to 16777216 samples inclusive, and stops a negative or absurd figure before it reaches
// the render settings.
VstInt32 checkedLatency(PluginInstance& plugin) {
  const VstInt32 latency = plugin.initialDelay();
  if (latency < 0 || latency > kMaxLatency)
    throw HostError("the plug-in reports an impossible latency of " + std::to_string(latency) + " samples");
  return latency;
}

}  // namespace

// The order is command line, input file, plug-in, then output. The output is opened last, so a
// wrong option, an unreadable input or a plug-in that fails to load leaves an existing output file
// untouched.
int renderCommand(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return kExitOk;
  }
  if (options.positional.size() > 1) throw UsageError("render takes one input file at most");
  const std::string pluginPath = resolvePluginPath(options, false);

  std::unique_ptr<FrameSource> source;
  // The demo's format; an input file replaces it with its own, so the output matches the input.
  int outputFormat = kDemoFormat;
  std::string output = options.output;
  if (!options.positional.empty()) {
    const std::string& input = options.positional.front();
    if (output.empty()) throw UsageError("give the output file with -o FILE");
    if (options.sampleRateGiven) throw UsageError("--rate is for the demo; a file renders at its own rate");
    if (sameFile(input, output)) throw UsageError("the output file would overwrite the input file " + input);
    auto reader = std::make_unique<AudioFileReader>(input);
    outputFormat = reader->format().format;
    source = std::move(reader);
  }
  // Only the demo gets here without a name, since an input file without -o has already thrown.
  if (output.empty()) output = "demo.wav";

  auto plugin = openConfiguredPlugin(pluginPath, options);
  // The demo has to wait for the plug-in, whose input count decides its channels: two or more
  // inputs give stereo, none or one gives mono.
  if (!source) source = std::make_unique<DemoSignal>(options.sampleRate, plugin->numInputs() >= 2 ? 2 : 1);
  const ChannelMap map = ChannelMap::make(source->channels(), plugin->numInputs(), plugin->numOutputs());
  // Precision and process level are settled before prepare, which sets rate and block size and
  // resumes the plug-in.
  choosePrecision(*plugin, options.doublePrecision);
  plugin->host().setProcessLevel(kOfflineProcessLevel);
  plugin->prepare(source->sampleRate(), options.blockSize);

  RenderSettings settings;
  settings.blockSize = options.blockSize;
  settings.doublePrecision = options.doublePrecision;
  settings.compensateLatency = options.compensateLatency;
  // Asked after prepare, because a plug-in's delay may depend on the rate and block size.
  settings.latency = checkedLatency(*plugin);

  std::printf("plug-in: %s (%s)\n", plugin->effectName().c_str(), pluginPath.c_str());
  std::printf("channels: %s\n", map.describe().c_str());
  std::printf("latency: %d samples%s\n", settings.latency,
              settings.latency == 0            ? ""
              : settings.compensateLatency ? " (compensated)"
                                           : " (not compensated; see --compensate-latency)");
  // Flushed so that these lines appear before the progress bar, which goes to stderr.
  std::fflush(stdout);

  const int rate = static_cast<int>(source->sampleRate());
  RenderResult result;
  {
    // Built outside the try, so a failure to open the output doesn't lead to the remove below.
    AudioFileWriter writer(output, outputFormat, source->channels(), rate);
    try {
      ProgressBar bar(source->length(), source->sampleRate());
      result = renderStream(*plugin, map, *source, writer, settings, [&](int64_t done) { bar.update(done); });
      bar.finish();
      // Closed inside the try rather than left to the destructor, so that an exception while
      // finishing the file also removes it.
      writer.close();
    } catch (...) {
      try {
        // The file is closed before it is removed.
        writer.close();
      } catch (...) {
        // The render's own failure is the one to report.
      }
      std::remove(output.c_str());  // no half-written file left behind
      throw;
    }
  }
  plugin->suspend();
  // A failed render has already thrown, so the chunk is written only after a complete one.
  saveChunkIfAsked(*plugin, options);
  std::printf("wrote %lld frames (%s, %d Hz, %d channel(s), %s precision) to %s\n",
              static_cast<long long>(result.outputFrames), describeFormat(outputFormat).c_str(), rate,
              source->channels(), options.doublePrecision ? "double" : "single", output.c_str());
  return kExitOk;
}

}  // namespace vodrin::render
