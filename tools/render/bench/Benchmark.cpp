// SPDX-License-Identifier: ISC
#include "Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ChannelBuffers.h"
#include "HostError.h"

namespace vodrin::render {

using vodrin::host::ChannelBuffers;
using vodrin::host::HostedPlugin;
using vodrin::host::HostError;

namespace {

// Distinct input blocks cycled through, so the input is not one block repeated.
constexpr int kDistinctBlocks = 8;
// 20 * log10(0.25) is about -12.04. This is the peak: the noise is spread evenly between -0.25 and
// 0.25.
constexpr double kNoiseLevel = 0.25;  // -12 dBFS, far from denormals and from clipping

// Only the first `fed` channels are written; the others keep what the buffer was created with. The
// caller makes sure that `fed` is not above `inputs`.
template <typename Sample>
std::vector<ChannelBuffers<Sample>> noiseBlocks(int inputs, int fed, int blockSize) {
    std::vector<ChannelBuffers<Sample>> blocks;
    // The seed must not be zero, since xorshift would then yield zeros forever. Being fixed, it
    // gives every run the same noise.
    uint32_t state = 0x2545f491u;
    for (int b = 0; b < kDistinctBlocks; ++b) {
        blocks.emplace_back(inputs, blockSize);
        for (int c = 0; c < fed; ++c)
            for (int i = 0; i < blockSize; ++i) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // Maps the 32-bit state to [-1, 1): 2147483648 gives 0, and the largest state
                // gives just under 1.
                const double uniform = static_cast<double>(state) / 4294967296.0 * 2.0 - 1.0;
                blocks.back().channel(c)[i] = static_cast<Sample>(kNoiseLevel * uniform);
            }
    }
    return blocks;
}

// The two overloads let benchAs call process for either sample type and reach the matching plug-in
// method.
void process(HostedPlugin& plugin, ChannelBuffers<float>& in, ChannelBuffers<float>& out,
             int frames) {
    plugin.process(in, out, frames);
}

void process(HostedPlugin& plugin, ChannelBuffers<double>& in, ChannelBuffers<double>& out,
             int frames) {
    plugin.processDouble(in, out, frames);
}

template <typename Sample>
BenchResult benchAs(HostedPlugin& plugin, const BenchSettings& settings) {
    std::vector<ChannelBuffers<Sample>> inputs =
        noiseBlocks<Sample>(plugin.inputCount(), settings.channels, settings.blockSize);
    // One buffer takes the output of every block in turn; its content is not read.
    ChannelBuffers<Sample> output(plugin.outputCount(), settings.blockSize);
    auto run = [&](int64_t frames) {
        // Each run starts again at the first block, so all repeats hear the same input.
        int block = 0;
        for (int64_t done = 0; done < frames; done += settings.blockSize) {
            // The last block may be short: 441000 frames in blocks of 512 make 861 full blocks and
            // one of 168.
            const int count =
                static_cast<int>(std::min<int64_t>(settings.blockSize, frames - done));
            process(plugin, inputs[static_cast<size_t>(block)], output, count);
            block = (block + 1) % kDistinctBlocks;
        }
    };

    BenchResult result;
    // At least one frame, because the time is divided by this count below.
    result.framesPerRepeat =
        std::max<int64_t>(1, std::llround(settings.seconds * settings.sampleRate));
    // Division rounded up: (441000 + 511) / 512 gives 862, the short block included.
    result.blocksPerRepeat = (result.framesPerRepeat + settings.blockSize - 1) / settings.blockSize;
    // Keeps one-off costs of the first calls, such as cold caches, out of the timed repeats.
    run(std::llround(settings.warmUpSeconds * settings.sampleRate));
    for (int repeat = 0; repeat < settings.repeats; ++repeat) {
        // steady_clock does not jump when the system time is set.
        const auto start = std::chrono::steady_clock::now();
        run(result.framesPerRepeat);
        const auto stop = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
        result.nsPerFrame.push_back(ns / static_cast<double>(result.framesPerRepeat));
    }
    return result;
}

}  // namespace

BenchResult runBenchmark(HostedPlugin& plugin, const BenchSettings& settings) {
    // Written as !(seconds > 0.0) so that NaN is refused too; seconds <= 0.0 would let it pass.
    if (settings.blockSize < 1 || settings.repeats < 1 || !(settings.seconds > 0.0))
        throw HostError("nothing to time");
    if (settings.channels < 0 || settings.channels > plugin.inputCount())
        throw HostError("more channels than the plug-in has inputs");
    if (settings.doublePrecision) return benchAs<double>(plugin, settings);
    return benchAs<float>(plugin, settings);
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // 3, 1, 2 gives 2, and 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double realtimeFactor(double nsPerFrame, double sampleRate) {
    // At 100 ns per frame and 44100 Hz, a second of audio takes 4.41 ms, a factor of about 226.8.
    // A time of zero gives infinity instead of a division by zero.
    return nsPerFrame > 0.0 ? 1e9 / (nsPerFrame * sampleRate) : INFINITY;
}

}  // namespace vodrin::render
