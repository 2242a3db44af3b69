// SPDX-License-Identifier: ISC
// The decaying tail of the built module never holds subnormal samples, and the
// process entries leave the host thread's floating-point mode as they found it.
#include <gtest/gtest.h>

#include <cmath>
#include <xmmintrin.h>

#include "VstTestHost.h"

namespace {

struct Tail {
    long subnormal = 0;
};

// A 0.2 s noise burst, then 2 s of exact silence, in 512-frame blocks, at the
// default settings. The input low-pass memory decays fast enough to pass
// through the subnormal range within one block.
template <typename Sample>
Tail burstThenSilence(AEffect* effect, double rate) {
    const int frames = 512;
    const long burst = static_cast<long>(rate * 0.2);
    const long total = static_cast<long>(rate * 2.2);
    Block<Sample> block(2, frames);
    Tail tail;
    uint32_t seed = 12345;
    for (long start = 0; start < total; start += frames) {
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 1.6;
            Sample x = start + i < burst ? static_cast<Sample>(noise) : Sample(0);
            block.in[0][i] = x;
            block.in[1][i] = -x;
        }
        process(effect, block, frames);
        for (const auto& channel : block.out)
            for (Sample s : channel)
                if (std::fpclassify(s) == FP_SUBNORMAL) ++tail.subnormal;
    }
    return tail;
}

class VstDenormals : public ::testing::TestWithParam<double> {
protected:
    VstModule module{VODRIN_FILTER_MODULE};
    TestHost host;
    Instance plugin{host, module.entry()};

    void SetUp() override {
        ASSERT_NE(plugin.effect, nullptr);
        plugin.dispatch(effOpen);
        plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(GetParam()));
        plugin.dispatch(effSetBlockSize, 0, 512);
        plugin.dispatch(effMainsChanged, 0, 1);
    }
};

TEST_P(VstDenormals, FloatTailHasNoSubnormalSamples) {
    EXPECT_EQ(0, (burstThenSilence<float>(plugin.effect, GetParam()).subnormal));
}

TEST_P(VstDenormals, DoubleTailHasNoSubnormalSamples) {
    EXPECT_EQ(0, (burstThenSilence<double>(plugin.effect, GetParam()).subnormal));
}

INSTANTIATE_TEST_SUITE_P(Rates, VstDenormals, ::testing::Values(44100.0, 96000.0));

TEST(VstFloatingPointMode, ProcessEntriesRestoreTheHostsMode) {
    VstModule module{VODRIN_FILTER_MODULE};
    TestHost host;
    Instance plugin{host, module.entry()};
    ASSERT_NE(plugin.effect, nullptr);
    plugin.dispatch(effOpen);
    plugin.dispatch(effMainsChanged, 0, 1);
    const unsigned int before = _mm_getcsr();
    Block<float> single(2, 64);
    Block<double> twice(2, 64);
    process(plugin.effect, single, 64);
    process(plugin.effect, twice, 64);
    EXPECT_EQ(before, _mm_getcsr());
}

}  // namespace
