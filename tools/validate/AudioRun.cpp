// SPDX-License-Identifier: ISC
#include "AudioRun.h"
#include "Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vodrin::validate {

namespace {

// Samples outside the block on each side that must stay untouched.
constexpr int kGuard = 64;

// Quiet NaNs with a payload of our own mark the host's fill, so an unwritten
// sample is told apart from a NaN the plug-in produced.
constexpr uint32_t kFloatFill = 0x7fc0dea5u;
constexpr uint64_t kDoubleFill = 0x7ff8dea5dea5dea5ull;

template <typename T>
T fill();
template <>
float fill<float>() {
    float value;
    // The bits are copied rather than converted from a number, which keeps the NaN payload exact.
    std::memcpy(&value, &kFloatFill, sizeof value);
    return value;
}
template <>
double fill<double>() {
    double value;
    std::memcpy(&value, &kDoubleFill, sizeof value);
    return value;
}

// Compares bytes, because a NaN never equals itself under ==. A NaN with any other bit pattern is
// therefore not taken for the fill.
template <typename T>
bool isFill(T value) {
    T mark = fill<T>();
    return std::memcmp(&value, &mark, sizeof value) == 0;
}

// Sample buffers with a guard zone on both sides, plus the pointer array a process call expects. A
// capacity of 512 allocates 640 samples, and the pointer starts at sample 64. The array has one
// extra null entry, so it is not empty even with no channels. The pointers refer into storage, so
// a copy of this struct would still point at the original's buffers.
template <typename T>
struct Channels {
    std::vector<std::vector<T>> storage;
    std::vector<T*> pointers;
    Channels(int count, int capacity)
        : storage(static_cast<size_t>(count)), pointers(static_cast<size_t>(count) + 1, nullptr) {
        for (int c = 0; c < count; ++c) {
            storage[static_cast<size_t>(c)].assign(static_cast<size_t>(capacity + 2 * kGuard),
                                                   fill<T>());
            pointers[static_cast<size_t>(c)] = storage[static_cast<size_t>(c)].data() + kGuard;
        }
    }
    T* at(int c) { return pointers[static_cast<size_t>(c)]; }
};

// Keeps only the first problem; later calls change nothing, so the order of the checks in run
// decides which one is named.
void note(RunResult& result, const std::string& what, int channel, long frame) {
    if (result.firstProblem.empty())
        result.firstProblem =
            what + " at channel " + std::to_string(channel) + " frame " + std::to_string(frame);
}

template <typename T>
void process(PluginInstance& plugin, T** in, T** out, int frames);

template <>
void process<float>(PluginInstance& plugin, float** in, float** out, int frames) {
    AEffect* effect = plugin.effect();
    // If the plug-in has no such callback, the outputs keep their fill and run counts them as
    // unwritten when it uses separate output buffers.
    if (effect->processReplacing != nullptr) effect->processReplacing(effect, in, out, frames);
    host::markProgress();
}

template <>
void process<double>(PluginInstance& plugin, double** in, double** out, int frames) {
    AEffect* effect = plugin.effect();
    if (effect->processDoubleReplacing != nullptr)
        effect->processDoubleReplacing(effect, in, out, frames);
    host::markProgress();
}

// Feeds the signal through the plug-in block by block. Each turn refills the buffers, calls
// process, checks guards and samples, and appends the output as double, so both precisions give
// results that can be compared. A problem is counted and the run goes on.
template <typename T>
RunResult run(PluginInstance& plugin, const RunSetup& setup, const Signal& signal) {
    RunResult result;
    int capacity = 1;
    for (int block : setup.blocks) capacity = std::max(capacity, block);
    Channels<T> in(setup.inputs, capacity);
    Channels<T> ownOut(setup.inPlace ? 0 : setup.outputs, capacity);
    T** outPointers = setup.inPlace ? in.pointers.data() : ownOut.pointers.data();
    // In place the outputs live in the input buffers, so no more of them can be checked than there
    // are inputs.
    const int outputs = setup.inPlace ? std::min(setup.inputs, setup.outputs) : setup.outputs;
    result.out.assign(static_cast<size_t>(outputs), std::vector<double>());
    for (auto& channel : result.out) channel.reserve(static_cast<size_t>(setup.frames));
    std::vector<T> sent(static_cast<size_t>(capacity));

    long frame = 0;
    size_t blockIndex = 0;
    while (frame < setup.frames) {
        int frames = setup.blocks.empty() ? 512 : setup.blocks[blockIndex % setup.blocks.size()];
        ++blockIndex;
        // The last block is cut to what is left: 1000 frames in blocks of 512 run as 512 and 488.
        frames = static_cast<int>(std::min<long>(frames, setup.frames - frame));
        // A block length of zero or less becomes one frame; otherwise the loop would never
        // advance.
        if (frames <= 0) frames = 1;
        if (setup.beforeBlock) setup.beforeBlock(frame);
        for (int c = 0; c < setup.inputs; ++c) {
            T* data = in.at(c);
            // The guard follows this block's last frame, not the end of the buffer, so a plug-in
            // that overruns a short block is caught too.
            std::fill(data - kGuard, data + frames + kGuard, fill<T>());
            for (int i = 0; i < frames; ++i) data[i] = static_cast<T>(signal(c, frame + i));
        }
        if (!setup.inPlace) {
            // Filling again before each block stops samples from the previous block passing as
            // freshly written ones.
            for (int c = 0; c < outputs; ++c) {
                T* data = ownOut.at(c);
                std::fill(data - kGuard, data + frames + kGuard, fill<T>());
            }
        }
        process<T>(plugin, in.pointers.data(), outPointers, frames);

        for (int c = 0; c < outputs; ++c) {
            T* data = outPointers[c];
            // The reported frame counts from the start of the run, so a write just before the
            // first block shows as frame -1.
            for (int i = -kGuard; i < 0; ++i) {
                if (!isFill(data[i])) {
                    ++result.outsideWrites;
                    note(result, "write before the block", c, frame + i);
                }
            }
            for (int i = frames; i < frames + kGuard; ++i) {
                if (!isFill(data[i])) {
                    ++result.outsideWrites;
                    note(result, "write past the block of " + std::to_string(frames), c, frame + i);
                }
            }
            for (int i = 0; i < frames; ++i) {
                T value = data[i];
                if (isFill(value)) {
                    // In place, the buffer held the input before the call, so a sample the plug-in
                    // skipped looks like passed-through input and cannot be counted as unwritten.
                    if (!setup.inPlace) {
                        ++result.unwritten;
                        note(result, "output not written", c, frame + i);
                    }
                    // A zero stands in for the missing sample, so indexes in result.out still
                    // match frame numbers.
                    result.out[static_cast<size_t>(c)].push_back(0.0);
                    continue;
                }
                if (!std::isfinite(value)) {
                    ++result.nonFinite;
                    note(result, "non-finite output", c, frame + i);
                } else if (std::fpclassify(value) == FP_SUBNORMAL) {
                    // Subnormals have their own count and location and never set firstProblem.
                    if (result.subnormal++ == 0)
                        result.firstSubnormal =
                            "channel " + std::to_string(c) + " frame " + std::to_string(frame + i);
                }
                result.out[static_cast<size_t>(c)].push_back(static_cast<double>(value));
            }
        }
        // The signal is evaluated a second time here, so it must return the same value for the
        // same channel and frame. In-place runs skip this check because their outputs replace the
        // inputs.
        if (!setup.inPlace) {
            for (int c = 0; c < setup.inputs; ++c) {
                T* data = in.at(c);
                for (int i = 0; i < frames; ++i) {
                    if (!(data[i] == static_cast<T>(signal(c, frame + i)))) {
                        ++result.inputChanged;
                        note(result, "input overwritten", c, frame + i);
                    }
                }
            }
        }
        frame += frames;
    }
    return result;
}

// Scrambles the bits of x. Each step can be undone (the multipliers are odd), so different inputs
// never collide; zero stays zero.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

const char* precisionName(Precision precision) {
    return precision == Precision::Single ? "float" : "double";
}

// Joins the non-zero counts, for example "3 output samples not written, 1 non-finite output
// samples", then adds the first location. Subnormals are left out, so a run that has only those
// gives an empty text.
std::string RunResult::problems() const {
    std::string text;
    auto add = [&text](long count, const char* what) {
        if (count == 0) return;
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + what;
    };
    add(unwritten, "output samples not written");
    add(outsideWrites, "samples written outside the block");
    add(inputChanged, "input samples overwritten");
    add(nonFinite, "non-finite output samples");
    if (!text.empty() && !firstProblem.empty()) text += " (first: " + firstProblem + ")";
    return text;
}

// A negative start counts as 0, and a start past the end gives 0.0. NaN samples are passed over
// because std::max keeps best when the comparison fails; infinities do count.
double RunResult::peak(long from) const {
    double best = 0.0;
    for (const auto& channel : out) {
        for (size_t i = static_cast<size_t>(std::max<long>(from, 0)); i < channel.size(); ++i)
            best = std::max(best, std::fabs(channel[i]));
    }
    return best;
}

long RunResult::peakFrame() const {
    // Starting below zero lets a silent run report frame 0; -1 remains only when there is no
    // sample or all are NaN. The strict comparison keeps the earliest of equal peaks.
    double best = -1.0;
    long where = -1;
    for (const auto& channel : out) {
        for (size_t i = 0; i < channel.size(); ++i) {
            if (std::fabs(channel[i]) > best) {
                best = std::fabs(channel[i]);
                where = static_cast<long>(i);
            }
        }
    }
    return where;
}

RunResult runAudio(PluginInstance& plugin, const RunSetup& setup, const Signal& signal) {
    // Announced before the audio scope opens, so this call stays outside it; the scope then lasts
    // until the run returns.
    plugin.announcePrecision(setup.precision == Precision::Double);
    AudioThreadScope audio;
    if (setup.precision == Precision::Double) return run<double>(plugin, setup, signal);
    return run<float>(plugin, setup, signal);
}

Signal silence() {
    return [](int, long) { return 0.0; };
}

Signal impulseAt(long at, double height) {
    return [at, height](int, long frame) { return frame == at ? height : 0.0; };
}

// Each sample is computed from seed, channel and frame alone, with no stored state. The noise is
// thus the same however the run is split into blocks, and run can evaluate it again to check the
// inputs. Bits of 0 give -amplitude, and 4294967295 gives +amplitude.
Signal noise(double amplitude, unsigned seed) {
    return [amplitude, seed](int channel, long frame) {
        uint32_t bits = mix(static_cast<uint32_t>(frame) * 2654435761u ^
                            mix(seed * 97u + static_cast<uint32_t>(channel)));
        double unit = static_cast<double>(bits) / 4294967295.0;  // 0..1
        return amplitude * (2.0 * unit - 1.0);
    };
}

Signal burstThenSilence(long frames, double amplitude) {
    // The seed is fixed, so every burst of the same amplitude starts with the same samples.
    Signal source = noise(amplitude, 7);
    return [frames, source](int channel, long frame) {
        return frame < frames ? source(channel, frame) : 0.0;
    };
}

double maxDifference(const RunResult& a, const RunResult& b, long* where) {
    if (a.out.size() != b.out.size()) return std::numeric_limits<double>::infinity();
    double worst = 0.0;
    for (size_t c = 0; c < a.out.size(); ++c) {
        if (a.out[c].size() != b.out[c].size()) return std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < a.out[c].size(); ++i) {
            double d = std::fabs(a.out[c][i] - b.out[c][i]);
            // A NaN difference, which two equal infinities also produce, counts as infinite rather
            // than being lost in a failed comparison. Equal outputs never write where, so the
            // caller should set it beforehand.
            if (d > worst || (std::isnan(d) && !std::isnan(worst))) {
                worst = std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
                if (where != nullptr) *where = static_cast<long>(i);
            }
        }
    }
    return worst;
}

}  // namespace vodrin::validate
