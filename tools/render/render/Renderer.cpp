// SPDX-License-Identifier: ISC
#include "Renderer.h"

#include <algorithm>
#include <vector>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::ChannelBuffers;
using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

// Runs audio through one or more plug-in instances in fixed-size blocks. renderStream and
// renderSplitChannels both describe their job as lanes, renderLanes checks those against the
// plug-ins and picks the sample type, and renderAs does the streaming. For each block it reads
// interleaved frames, spreads them over every lane's input channels, processes, and gathers the
// results into one interleaved buffer for the sink. The lanes share the source, the sink and the
// latency counters, so one latency applies to all of them.
void processBlock(PluginInstance& plugin, ChannelBuffers<float>& in, ChannelBuffers<float>& out,
                  int frames) {
    plugin.processFloat(in, out, frames);
}

void processBlock(PluginInstance& plugin, ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                  int frames) {
    plugin.processDouble(in, out, frames);
}

// One plug-in instance and the file channels it reads and writes: its map is
// over those channels only (channel k of the map is file channel channels[k]).
struct Lane {
    // Not owned: the caller keeps the instance alive for the whole render.
    PluginInstance* plugin;
    ChannelMap map;
    // For a whole file this is 0, 1, 2 and so on; a split lane for file channel 1 holds just {1},
    // and its mono map's channel 0 then means file channel 1.
    std::vector<int> channels;
};

// Sized once for a full block and reused for each block. There is one input channel per plug-in
// input, including inputs the map leaves unfed.
template <typename Sample>
struct LaneBuffers {
    LaneBuffers(const Lane& lane, int block)
        : in(static_cast<int>(lane.map.inputFromFile.size()), block),
          out(lane.map.pluginOutputs, block) {}
    ChannelBuffers<Sample> in;
    ChannelBuffers<Sample> out;
};

// With block 512, latency 100 and 1000 input frames, the passes keep 412 (512 less 100 dropped),
// 512 (488 read plus 24 silent) and 76 (the remaining silence), which makes 1000 again.
template <typename Sample>
RenderResult renderAs(const std::vector<Lane>& lanes, FrameSource& source, FrameSink& sink,
                      const RenderSettings& settings, const ProgressCallback& progress) {
    const int block = settings.blockSize;
    const int fileChannels = source.channels();
    const size_t interleavedSize = static_cast<size_t>(block) * static_cast<size_t>(fileChannels);
    std::vector<Sample> fileIn(interleavedSize);
    std::vector<Sample> fileOut(interleavedSize);
    std::vector<LaneBuffers<Sample>> buffers;
    for (const Lane& lane : lanes) buffers.emplace_back(lane, block);

    // Both counters start equal, so the frames dropped at the front match the silence added at the
    // end, even when the input is shorter than the latency.
    int64_t tailLeft = settings.compensateLatency ? settings.latency : 0;
    int64_t dropLeft = tailLeft;
    RenderResult result;
    bool sourceDone = false;

    while (true) {
        // A short read counts as the end and the source is not asked again, so a source must fill
        // the block until its data runs out.
        int64_t got = sourceDone ? 0 : source.read(fileIn.data(), block);
        // A count above the block size would put the fill and the copies below outside the
        // buffers.
        if (got < 0 || got > block) throw HostError("the audio source failed");
        if (got < block) sourceDone = true;
        result.inputFrames += got;
        // After the source ends, silence flushes the plug-in's delayed tail.
        const int64_t silence = std::min<int64_t>(block - got, tailLeft);
        std::fill(fileIn.begin() + got * fileChannels,
                  fileIn.begin() + (got + silence) * fileChannels, Sample(0));
        tailLeft -= silence;
        const int frames = static_cast<int>(got + silence);
        // Reached once the source has ended and the tail is used up; an input that is an exact
        // multiple of the block takes one more empty read to get here.
        if (frames == 0) break;

        // A latency longer than a block is dropped over several passes, some of which keep
        // nothing.
        const int skip = static_cast<int>(std::min<int64_t>(dropLeft, frames));
        dropLeft -= skip;
        const int keep = frames - skip;
        for (size_t l = 0; l < lanes.size(); ++l) {
            const Lane& lane = lanes[l];
            ChannelBuffers<Sample>& in = buffers[l].in;
            ChannelBuffers<Sample>& out = buffers[l].out;
            for (size_t input = 0; input < lane.map.inputFromFile.size(); ++input) {
                Sample* channel = in.channel(static_cast<int>(input));
                const int from = lane.map.inputFromFile[input];
                // Two steps of mapping: plug-in input to lane channel, then lane channel to file
                // channel. A negative entry feeds the input silence.
                const int fileChannel = from < 0 ? -1 : lane.channels[static_cast<size_t>(from)];
                for (int i = 0; i < frames; ++i)
                    channel[i] = fileChannel < 0 ? Sample(0)
                                                 : fileIn[static_cast<size_t>(i) * fileChannels +
                                                          static_cast<size_t>(fileChannel)];
            }
            // The buffer is reused, so without this an output the plug-in leaves unwritten would
            // repeat the previous block.
            out.clear();
            processBlock(*lane.plugin, in, out, frames);
            // fileOut is not cleared between blocks, so the lanes together must cover every file
            // channel.
            for (size_t k = 0; k < lane.channels.size(); ++k) {
                const Sample* channel = out.channel(lane.map.fileFromOutput[k]);
                const size_t c = static_cast<size_t>(lane.channels[k]);
                for (int i = 0; i < keep; ++i)
                    fileOut[static_cast<size_t>(i) * fileChannels + c] = channel[skip + i];
            }
        }
        if (keep > 0) sink.write(fileOut.data(), keep);
        result.outputFrames += keep;
        if (progress) progress(result.inputFrames);
    }
    return result;
}

RenderResult renderLanes(const std::vector<Lane>& lanes, FrameSource& source, FrameSink& sink,
                         const RenderSettings& settings, const ProgressCallback& progress) {
    if (settings.blockSize < 1) throw HostError("the block size must be at least 1");
    if (settings.latency < 0) throw HostError("negative latency");
    // The buffers are sized from the map, so a plug-in with other counts would be handed too few
    // or too many channels.
    for (const Lane& lane : lanes)
        if (static_cast<int>(lane.map.inputFromFile.size()) != lane.plugin->numInputs() ||
            lane.map.pluginOutputs != lane.plugin->numOutputs())
            throw HostError("the plug-in's channel counts changed after the channel map was made");
    if (settings.doublePrecision) return renderAs<double>(lanes, source, sink, settings, progress);
    return renderAs<float>(lanes, source, sink, settings, progress);
}

}  // namespace

RenderResult renderStream(PluginInstance& plugin, const ChannelMap& map, FrameSource& source,
                          FrameSink& sink, const RenderSettings& settings,
                          const ProgressCallback& progress) {
    // The map's file channels index the interleaved frames directly, so the two counts must agree.
    if (source.channels() != map.fileChannels)
        throw HostError("the source does not match the channel map");
    std::vector<int> channels;
    for (int c = 0; c < map.fileChannels; ++c) channels.push_back(c);
    return renderLanes({Lane{&plugin, map, channels}}, source, sink, settings, progress);
}

RenderResult renderSplitChannels(const std::vector<PluginInstance*>& instances, FrameSource& source,
                                 FrameSink& sink, const RenderSettings& settings,
                                 const ProgressCallback& progress) {
    if (static_cast<int>(instances.size()) != source.channels())
        throw HostError("one plug-in instance per channel is needed");
    std::vector<Lane> lanes;
    // Each map sees a one-channel file; the last field says which real channel that is.
    for (size_t c = 0; c < instances.size(); ++c)
        lanes.push_back(
            Lane{instances[c],
                 ChannelMap::make(1, instances[c]->numInputs(), instances[c]->numOutputs()),
                 {static_cast<int>(c)}});
    return renderLanes(lanes, source, sink, settings, progress);
}

}  // namespace vodrin::render
