// SPDX-License-Identifier: ISC
#include "BuiltFilterChecks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "FormatSignals.h"

namespace vodrin::formats {

namespace {

// Each call starts from the same seed, so two renders of equal shape get identical input and their
// outputs can be compared directly. The seed runs on from one channel to the next, which makes the
// channels differ.
std::vector<std::vector<float>> noise(int channels, int frames) {
    std::vector<std::vector<float>> audio(channels, std::vector<float>(frames));
    uint32_t seed = 2024;
    for (auto& channel : audio) {
        for (float& sample : channel) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits, 0 to 2^24 - 1, are centred and scaled to the range from -0.5 up
            // to but not including 0.5: 0 gives -0.5 and 2^23 gives 0. Integers of this size
            // convert to float exactly.
            sample = static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / (1 << 24);
        }
    }
    return audio;
}

// Hands over all frames in a single process call, even when that is more than preparedBlock.
std::vector<std::vector<float>> render(FormatInstance& plugin, int preparedBlock, int frames) {
    EXPECT_TRUE(plugin.prepare(44100.0, preparedBlock));
    std::vector<std::vector<float>> in = noise(2, frames);
    // The fill lies far outside the input's range, so a sample that one render leaves unwritten
    // stands out against a written one.
    std::vector<std::vector<float>> out(2, std::vector<float>(frames, -7.25f));
    float* ins[] = {in[0].data(), in[1].data()};
    float* outs[] = {out[0].data(), out[1].data()};
    plugin.process(ins, outs, frames);
    return out;
}

}  // namespace

TEST_P(BuiltFilter, ReportsTheFiltersShape) {
    auto plugin = backend->instantiate();
    EXPECT_EQ(backend->name(), GetParam().name);
    // Compared as one list, so a failure prints all five values together.
    EXPECT_EQ(
        std::vector<int>({plugin->inputCount(), plugin->outputCount(), plugin->parameterCount(),
                          plugin->latencySamples(), plugin->supportsDouble() ? 1 : 0}),
        std::vector<int>({2, 2, 4, 16, 1}));
}

// 3000 is 11 times 256 plus 184, so the long block is no whole multiple of the prepared length.
// The comparison is exact, without tolerance.
TEST_P(BuiltFilter, ABlockLongerThanPreparedEqualsOneBlock) {
    auto pieces = backend->instantiate();
    auto whole = backend->instantiate();
    EXPECT_EQ(render(*pieces, 256, 3000), render(*whole, 3000, 3000));
}

// Two parameters are moved off their defaults, so a second instance that ignored the state would
// be caught.
TEST_P(BuiltFilter, StateMovesBetweenInstancesByteForByte) {
    auto first = backend->instantiate();
    first->setParameter(0, 0.3);
    first->setParameter(2, 1.0);
    std::vector<uint8_t> state = first->saveState();
    ASSERT_EQ(stateChunk(state).size(), 56u);
    auto second = backend->instantiate();
    EXPECT_TRUE(second->restoreState(state));
    EXPECT_EQ(second->saveState(), state);
    EXPECT_FLOAT_EQ(static_cast<float>(second->parameter(0)), 0.3f);
    EXPECT_EQ(second->parameterText(2), "On");
}

TEST_P(BuiltFilter, ParameterTextsAtTheDefaults) {
    auto plugin = backend->instantiate();
    std::vector<std::string> texts;
    for (int i = 0; i < plugin->parameterCount(); ++i) texts.push_back(plugin->parameterText(i));
    EXPECT_EQ(texts, std::vector<std::string>({"0.0", "230.0", "Off", "On"}));
}

// render prepares the instance after the value is set, so the value must survive prepare as well
// as reach the first block.
TEST_P(BuiltFilter, AValueSetBeforeProcessingIsInTheNextBlock) {
    auto moved = backend->instantiate();
    auto flat = backend->instantiate();
    moved->setParameter(0, 1.0);
    EXPECT_NE(render(*moved, 512, 2048), render(*flat, 512, 2048));
}

}  // namespace vodrin::formats
