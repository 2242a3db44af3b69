// SPDX-License-Identifier: ISC
#include "Renderer.h"

#include <algorithm>
#include <vector>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::ChannelBuffers;
using vodrin::host::HostedPlugin;
using vodrin::host::HostError;

namespace {

void processBlock(HostedPlugin& plugin, ChannelBuffers<float>& in, ChannelBuffers<float>& out,
                  int frames) {
    plugin.process(in, out, frames);
}

void processBlock(HostedPlugin& plugin, ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                  int frames) {
    plugin.processDouble(in, out, frames);
}

template <typename Sample>
RenderResult renderAs(HostedPlugin& plugin, const ChannelMap& map, FrameSource& source,
                      FrameSink& sink, const RenderSettings& settings,
                      const ProgressCallback& progress) {
    const int block = settings.blockSize;
    const int fileChannels = map.fileChannels;
    const size_t interleavedSize = static_cast<size_t>(block) * static_cast<size_t>(fileChannels);
    std::vector<Sample> fileIn(interleavedSize);
    std::vector<Sample> fileOut(interleavedSize);
    ChannelBuffers<Sample> in(static_cast<int>(map.inputFromFile.size()), block);
    ChannelBuffers<Sample> out(map.pluginOutputs, block);

    int64_t tailLeft = settings.compensateLatency ? settings.latency : 0;
    int64_t dropLeft = tailLeft;
    RenderResult result;
    bool sourceDone = false;

    while (true) {
        int64_t got = sourceDone ? 0 : source.read(fileIn.data(), block);
        if (got < 0 || got > block) throw HostError("the audio source failed");
        if (got < block) sourceDone = true;
        result.inputFrames += got;
        // After the source ends, silence flushes the plug-in's delayed tail.
        const int64_t silence = std::min<int64_t>(block - got, tailLeft);
        std::fill(fileIn.begin() + got * fileChannels,
                  fileIn.begin() + (got + silence) * fileChannels, Sample(0));
        tailLeft -= silence;
        const int frames = static_cast<int>(got + silence);
        if (frames == 0) break;

        for (size_t input = 0; input < map.inputFromFile.size(); ++input) {
            Sample* channel = in.channel(static_cast<int>(input));
            const int from = map.inputFromFile[input];
            for (int i = 0; i < frames; ++i)
                channel[i] =
                    from < 0 ? Sample(0) : fileIn[static_cast<size_t>(i) * fileChannels + from];
        }
        out.clear();
        processBlock(plugin, in, out, frames);

        const int skip = static_cast<int>(std::min<int64_t>(dropLeft, frames));
        dropLeft -= skip;
        const int keep = frames - skip;
        for (int i = 0; i < keep; ++i)
            for (int c = 0; c < fileChannels; ++c)
                fileOut[static_cast<size_t>(i) * fileChannels + c] =
                    out.channel(map.fileFromOutput[c])[skip + i];
        if (keep > 0) sink.write(fileOut.data(), keep);
        result.outputFrames += keep;
        if (progress) progress(result.inputFrames);
    }
    return result;
}

}  // namespace

RenderResult renderStream(HostedPlugin& plugin, const ChannelMap& map, FrameSource& source,
                          FrameSink& sink, const RenderSettings& settings,
                          const ProgressCallback& progress) {
    if (settings.blockSize < 1) throw HostError("the block size must be at least 1");
    if (settings.latency < 0) throw HostError("negative latency");
    if (source.channels() != map.fileChannels)
        throw HostError("the source does not match the channel map");
    if (static_cast<int>(map.inputFromFile.size()) != plugin.inputCount() ||
        map.pluginOutputs != plugin.outputCount())
        throw HostError("the plug-in's channel counts changed after the channel map was made");
    if (settings.doublePrecision)
        return renderAs<double>(plugin, map, source, sink, settings, progress);
    return renderAs<float>(plugin, map, source, sink, settings, progress);
}

}  // namespace vodrin::render
