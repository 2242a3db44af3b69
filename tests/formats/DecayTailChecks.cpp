// SPDX-License-Identifier: ISC
// One result at every block size, through every format: the decay-tail
// signal (noise, sine, unit impulse, silence; 44.1 kHz, float, defaults)
// rendered by the format under test and by the LV2 bundle in blocks of every
// size from 1 to 4096 frames equals, bit for bit, one block of the effect's
// plain sample loop in the flush-to-zero mode every format processes in.
#include <memory>

#include "CrossFormatChecks.h"
#include "DecayTailSignal.h"
#include "FormatSignals.h"
#include "QNFlushDenormals.h"
#include "VodrinFilter.h"

namespace vodrin::formats {

namespace {

using namespace vodrin::testsignals;

constexpr int LARGEST_BLOCK = 4096;

// The effect itself with the plain sample loop: the reference of every form.
class PlainFilter : public VodrinFilter {
public:
    PlainFilter() : VodrinFilter(2, 0) {
        kernelForm = FilterWetBlock::Form::PLAIN;
        setSampleRateBlockSize(static_cast<float>(DECAY_TAIL_RATE), LARGEST_BLOCK);
        setChannelConfig(2, 2);
    }
};

Planar plainReference(const Planar& in) {
    QNHelpers::ScopedFlushDenormals mode;
    PlainFilter filter;
    Planar out(in.size(), std::vector<float>(in[0].size()));
    float* inputs[2] = {const_cast<float*>(in[0].data()), const_cast<float*>(in[1].data())};
    float* outputs[2] = {out[0].data(), out[1].data()};
    filter.processFloat(inputs, outputs, static_cast<int32_t>(in[0].size()));
    return out;
}

// Block sizes whose render differs from expected. One instance serves every
// size: switching processing off and on again clears its memories, as a
// fresh instance has them.
long differingBlockSizes(FormatBackend& backend, const Planar& in, const Planar& expected) {
    auto instance = backend.instantiate();
    if (instance == nullptr) {
        ADD_FAILURE() << backend.name() << ": no instance";
        return -1;
    }
    long differing = 0;
    for (int block = 1; block <= LARGEST_BLOCK; ++block) {
        instance->release();
        if (!instance->prepare(DECAY_TAIL_RATE, LARGEST_BLOCK)) {
            ADD_FAILURE() << backend.name() << " refused the set-up for blocks of " << block;
            return -1;
        }
        const long at = firstDifference(processInBlocks(*instance, in, {block}), expected);
        if (at != -1 && ++differing <= 5)
            ADD_FAILURE() << backend.name() << " in blocks of " << block << " differs at " << at;
    }
    return differing;
}

}  // namespace

TEST_P(CrossFormat, DecayTailMatchesThePlainLoopAtEveryBlockSize) {
    const Planar in = decayTailSignal(2);
    const Planar expected = plainReference(in);
    EXPECT_EQ(differingBlockSizes(*format, in, expected), 0);
    EXPECT_EQ(differingBlockSizes(*lv2, in, expected), 0);
}

}  // namespace vodrin::formats
