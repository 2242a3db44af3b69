// SPDX-License-Identifier: ISC
// Parameter changes from another thread while blocks are processed: every
// block must be computed from one complete, published set of values.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FilterTestSupport.h"

namespace {

struct Combination {
    float eqGain;
    float eqFreq;
    float x10;
    float active;
};

bool sameSettings(const FilterSettings& a, const FilterSettings& b) {
    return a.mix == b.mix && a.mixTarget == b.mixTarget && a.gain == b.gain && a.b0 == b.b0 &&
           a.b1 == b.b1 && a.a1 == b.a1;
}

TEST(FilterThreads, EveryBlockUsesOnePublishedSet) {
    const float gains[] = {0.0f, 0.3f, 0.5f, 0.85f, 1.0f};
    // The defaults (0.5, 0.5, off, on) are among them: the first blocks may
    // run before the writer changes anything.
    const float frequencies[] = {0.0f, 0.4f, 0.5f, 1.0f};
    std::vector<Combination> combinations;
    for (float g : gains) {
        for (float f : frequencies) {
            for (float x : {0.0f, 1.0f}) {
                for (float a : {0.0f, 1.0f}) combinations.push_back({g, f, x, a});
            }
        }
    }

    // What each combination hands to the kernel, worked out on one thread.
    std::vector<FilterSettings> published;
    {
        FilterProbe probe(44100.0f, 256);
        for (const Combination& k : combinations) {
            probe.setAll(k.eqGain, k.eqFreq, k.x10, k.active);
            FilterSettings s;
            s.mix = probe.mix;
            s.mixTarget = probe.mixTarget;
            s.gain = probe.gain;
            s.b0 = probe.coefficients[0];
            s.b1 = probe.coefficients[1];
            s.a1 = probe.coefficients[2];
            published.push_back(s);
        }
    }

    FilterProbe racing(44100.0f, 256);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // Sweeps all four parameters one at a time, so that every set in
        // between is a combination too.
        size_t k = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            const Combination& c = combinations[k % combinations.size()];
            racing.setParameter(0, c.eqGain, false, true);
            racing.setParameter(1, c.eqFreq, false, true);
            racing.setParameter(2, c.x10, false, true);
            racing.setParameter(3, c.active, false, true);
            k += 7;  // a stride that mixes the order of changes
        }
    });

    // The audio thread: each block of the racing filter is repeated on a
    // reference filter set, on this thread, to the combination whose values
    // the block took; both must give the same samples to the last bit.
    FilterProbe reference(44100.0f, 256);
    const Signal input = musicLikeSignal(2, 64 * 50, 31);
    size_t changes = 0;
    size_t blocks = 0;
    size_t unknownSets = 0;
    size_t differingBlocks = 0;
    FilterSettings previous = racing.settings.current();
    while (changes < 40 || blocks < 400) {
        Signal block(2);
        const size_t start = (blocks % 50) * 64;
        for (size_t c = 0; c < 2; ++c) {
            block[c].assign(input[c].begin() + start, input[c].begin() + start + 64);
        }
        const Signal got = processStream<double>(racing, block, {64});
        const FilterSettings taken = racing.settings.current();
        size_t match = combinations.size();
        for (size_t k = 0; k < published.size(); ++k) {
            if (sameSettings(taken, published[k])) {
                match = k;
                break;
            }
        }
        ++blocks;
        if (!sameSettings(taken, previous)) ++changes;
        previous = taken;
        if (match == combinations.size()) {
            ++unknownSets;
            break;
        }
        const Combination& c = combinations[match];
        reference.setAll(c.eqGain, c.eqFreq, c.x10, c.active);
        const Signal expected = processStream<double>(reference, block, {64});
        if (firstDifference(got, expected) != -1) {
            ++differingBlocks;
            break;
        }
    }
    stop.store(true);
    writer.join();
    EXPECT_EQ(unknownSets, 0u) << "a block took a set that was never published";
    EXPECT_EQ(differingBlocks, 0u) << "a block was not computed from the set it took";
    EXPECT_GE(changes, 40u);
}

}  // namespace
