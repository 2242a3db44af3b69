// SPDX-License-Identifier: ISC
// Streams a source through a plug-in block by block and writes the result.
// With latency compensation the first `latency` output frames are dropped and
// `latency` frames of silence are fed after the source ends, so the output has
// the input's length and lines up with it sample for sample.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ChannelMap.h"
#include "FrameStream.h"
#include "PluginInstance.h"

namespace vodrin::render {

struct RenderSettings {
    int blockSize = 512;
    bool doublePrecision = false;
    bool compensateLatency = false;
    int latency = 0;  // frames; only used when compensating
};

struct RenderResult {
    int64_t inputFrames = 0;
    int64_t outputFrames = 0;
};

// Called after every block with the input frames consumed so far.
using ProgressCallback = std::function<void(int64_t framesDone)>;

// The plug-in must be prepared (resumed) with settings.blockSize and, for
// double precision, switched to it. Throws HostError on a bad set-up.
RenderResult renderStream(vodrin::host::PluginInstance& plugin, const ChannelMap& map,
                          FrameSource& source, FrameSink& sink, const RenderSettings& settings,
                          const ProgressCallback& progress = {});

// One instance per channel of the source, as hosts run a mono effect on each
// channel of a stereo track: instance c is fed channel c as a mono file would
// be (ChannelMap::make(1, ...)) and writes channel c. All instances are
// prepared alike and report the same latency.
RenderResult renderSplitChannels(const std::vector<vodrin::host::PluginInstance*>& instances,
                                 FrameSource& source, FrameSink& sink,
                                 const RenderSettings& settings,
                                 const ProgressCallback& progress = {});

}  // namespace vodrin::render
