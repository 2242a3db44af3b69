// SPDX-License-Identifier: ISC
// One result at every block size: the decay-tail signal (noise, sine, unit
// impulse, silence) rendered in blocks of every size from 1 to 4096 frames,
// through every form of the sample loop, equals the plain form's single
// block bit for bit, with the caller's floating-point mode and with the
// flush-to-zero mode the plug-in formats process in.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "DecayTailSignal.h"
#include "FilterTestSupport.h"
#include "QNFlushDenormals.h"

namespace {

using FilterWetBlock::Form;
using namespace vodrin::testsignals;

constexpr int32_t LARGEST_BLOCK = 4096;

struct Case {
    Form form;
    bool flushToZero;
};

std::string describe(const Case& c) {
    const char* form = c.form == Form::AVX2 ? "Avx2" : (c.form == Form::SSE2 ? "Sse2" : "Plain");
    return std::string(form) + (c.flushToZero ? "FlushToZero" : "CallersMode");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << describe(c);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return describe(info.param);
}

Signal decayTail() {
    const auto samples = decayTailSignal(2);
    Signal s(samples.size());
    for (size_t c = 0; c < samples.size(); ++c) s[c].assign(samples[c].begin(), samples[c].end());
    return s;
}

Signal render(Form form, const Signal& in, int32_t block) {
    FilterProbe filter(static_cast<float>(DECAY_TAIL_RATE), LARGEST_BLOCK);
    filter.kernelForm = form;
    return processStream<float>(filter, in, {block});
}

class FilterBlockSize : public ::testing::TestWithParam<Case> {};

TEST_P(FilterBlockSize, DecayTailIsTheSameAtEveryBlockSize) {
    if (!FilterWetBlock::formRuns(GetParam().form)) GTEST_SKIP() << "form not on this processor";
    std::unique_ptr<QNHelpers::ScopedFlushDenormals> mode;
    if (GetParam().flushToZero) mode.reset(new QNHelpers::ScopedFlushDenormals);
    const Signal in = decayTail();
    const Signal expected = render(Form::PLAIN, in, DECAY_TAIL_FRAMES);
    // The tail must really reach the magnitudes where block-end rounding
    // would show, or the comparison proves nothing.
    double smallest = 1.0;
    for (size_t i = DECAY_TAIL_IMPULSE + 32; i < expected[0].size(); ++i) {
        const double magnitude = std::fabs(expected[0][i]);
        if (magnitude > 0.0 && magnitude < smallest) smallest = magnitude;
    }
    ASSERT_LT(smallest, 1e-30);
    long differing = 0;
    for (int32_t block = 1; block <= LARGEST_BLOCK; ++block) {
        const long at = firstDifference(render(GetParam().form, in, block), expected);
        if (at != -1 && ++differing <= 5)
            ADD_FAILURE() << "blocks of " << block << " differ at " << at;
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, FilterBlockSize,
                         ::testing::Values(Case{Form::PLAIN, false}, Case{Form::SSE2, false},
                                           Case{Form::AVX2, false}, Case{Form::PLAIN, true},
                                           Case{Form::SSE2, true}, Case{Form::AVX2, true}),
                         caseName);

}  // namespace
