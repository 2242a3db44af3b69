// SPDX-License-Identifier: ISC
#include "HostedAudio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HostError.h"
#include "Progress.h"

namespace vodrin::validate {

// Feeds a signal through a plug-in block by block and measures what comes out. runHosted fills a
// HostedRun with every sample and tallies bad ones as it goes; the peak methods and
// hostedDifference later read those stored samples. A run that threw keeps just the blocks
// finished before it, so its channels are shorter and a comparison with a full run gives infinity.
std::string HostedRun::problems() const {
    std::string text;
    if (!error.empty()) text = error;
    if (nonFinite > 0)
        text += (text.empty() ? "" : "; ") + std::to_string(nonFinite) + " non-finite samples";
    return text;
}

// Returns -1 when nothing rises above zero. The strict comparison keeps the earliest frame of
// equal peaks, and NaN fails it and is passed over.
long HostedRun::peakFrame() const {
    long frame = -1;
    double best = 0.0;
    for (const auto& channel : out)
        for (size_t i = 0; i < channel.size(); ++i)
            if (std::fabs(channel[i]) > best) {
                best = std::fabs(channel[i]);
                frame = static_cast<long>(i);
            }
    return frame;
}

double HostedRun::peak(long from) const {
    double best = 0.0;
    for (const auto& channel : out)
        for (size_t i = static_cast<size_t>(std::max(from, 0L)); i < channel.size(); ++i)
            if (std::isfinite(channel[i])) best = std::max(best, double(std::fabs(channel[i])));
    return best;
}

HostedRun runHosted(host::HostedPlugin& plugin, const Signal& signal, long frames,
                    const std::vector<int>& blocks, const std::function<void(long)>& beforeBlock) {
    HostedRun run;
    const int largest = blocks.empty() ? 512 : *std::max_element(blocks.begin(), blocks.end());
    host::ChannelBuffers<float> in(plugin.inputCount(), largest);
    host::ChannelBuffers<float> out(plugin.outputCount(), largest);
    run.out.assign(static_cast<size_t>(plugin.outputCount()), {});
    for (auto& channel : run.out) channel.reserve(static_cast<size_t>(frames));
    size_t next = 0;
    for (long done = 0; done < frames;) {
        // The last block is cut to fit: with 333, 1, 4096, 17 over 44100 frames, nine rounds take
        // 40023, then 333 and 1 leave 3743 instead of 4096. Lengths must be positive, since zero
        // advances nothing.
        const int block =
            static_cast<int>(std::min<long>(blocks.empty() ? 512 : blocks[next], frames - done));
        next = blocks.empty() ? 0 : (next + 1) % blocks.size();
        for (int c = 0; c < in.channels(); ++c)
            for (int i = 0; i < block; ++i)
                in.channel(c)[i] = static_cast<float>(signal(c, done + i));
        out.clear();
        // Runs outside the try, so an exception from the callback reaches the caller instead of
        // becoming run.error.
        if (beforeBlock) beforeBlock(done);
        try {
            plugin.process(in, out, block);
        } catch (const std::exception& e) {
            run.error = "block at frame " + std::to_string(done) + ": " + e.what();
            return run;
        }
        host::markProgress();
        for (int c = 0; c < out.channels(); ++c)
            for (int i = 0; i < block; ++i) {
                const float sample = out.channel(c)[i];
                if (!std::isfinite(sample))
                    ++run.nonFinite;
                else if (sample != 0.0f && std::fabs(sample) < std::numeric_limits<float>::min())
                    ++run.subnormal;
                run.out[static_cast<size_t>(c)].push_back(sample);
            }
        done += block;
    }
    return run;
}

double hostedDifference(const HostedRun& a, const HostedRun& b, long* where) {
    if (a.out.size() != b.out.size()) return INFINITY;
    double worst = 0.0;
    for (size_t c = 0; c < a.out.size(); ++c) {
        if (a.out[c].size() != b.out[c].size()) return INFINITY;
        for (size_t i = 0; i < a.out[c].size(); ++i) {
            const double d = std::fabs(double(a.out[c][i]) - double(b.out[c][i]));
            // NaN needs its own test because it fails every comparison; it also arises from two
            // equal infinities. Equal runs leave *where untouched.
            if (d > worst || std::isnan(d)) {
                worst = std::isnan(d) ? INFINITY : d;
                if (where) *where = static_cast<long>(i);
            }
        }
    }
    return worst;
}

}  // namespace vodrin::validate
