// SPDX-License-Identifier: ISC
// The processing frame: channel checks, block admission, the sample-rate and
// block-size cycle, bypass and the reset sequence.
#include <gtest/gtest.h>

#include <limits>

#include "RecordingEffect.h"

namespace {

// Checks when an effect accepts a block for processing and which updates it logs when channels,
// sample rate, block size or bypass change. A block is admitted only once a channel pair is set
// and its length fits the block size. Tests that need a ready effect therefore pass channel mode 2
// to the constructor, which starts it with two inputs and two outputs. Construction has already
// logged the init events, so the tests that compare the log clear it first.
struct ChannelCase {
    int32_t inputs;
    int32_t outputs;
    bool accepted;
};

class ChannelConfigCases : public ::testing::TestWithParam<ChannelCase> {};

// A refused pair must leave the starting two inputs and two outputs in place and log nothing.
TEST_P(ChannelConfigCases, AcceptsEqualCountsUpToEight) {
    const ChannelCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0, true, 2);
    effect.updates.clear();
    EXPECT_EQ(effect.checkChannelConfig(c.inputs, c.outputs), c.accepted);
    EXPECT_EQ(effect.setChannelConfig(c.inputs, c.outputs), c.accepted);
    EXPECT_EQ(effect.getInputCount(), c.accepted ? c.inputs : 2);
    EXPECT_EQ(effect.getOutputCount(), c.accepted ? c.outputs : 2);
    // One update for an accepted pair shows that checkChannelConfig only answers and that
    // setChannelConfig alone reports the change.
    EXPECT_EQ(effect.updates.countOf(UPDATE_CHANNELS), c.accepted ? 1u : 0u);
}

// 8 is the largest count accepted and 1 the smallest. Equal counts are not enough by themselves:
// 0, 9 and -1 on both sides are refused.
INSTANTIATE_TEST_SUITE_P(EffectPairs, ChannelConfigCases,
                         ::testing::Values(ChannelCase{2, 2, true}, ChannelCase{8, 8, true},
                                           ChannelCase{1, 1, true}, ChannelCase{1, 2, false},
                                           ChannelCase{2, 1, false}, ChannelCase{0, 0, false},
                                           ChannelCase{9, 9, false}, ChannelCase{-1, -1, false}));

TEST(EffectProcessing, ChannelModeChoosesStartingCounts) {
    // Each row is a mode and the count expected on both sides. Modes other than 1 and 2, negative
    // ones included, start without channels.
    const int32_t expected[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : expected) {
        RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0, true, c[0]);
        EXPECT_EQ(effect.getChannelMode(), c[0]);
        EXPECT_EQ(effect.getInputCount(), c[1]);
        EXPECT_EQ(effect.getOutputCount(), c[1]);
    }
}

TEST(EffectProcessing, FreshEffectRefusesBlocksUntilChannelsAreSet) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    // Even an empty block is refused before channels are set, although 0 frames are fine
    // afterwards.
    EXPECT_FALSE(effect.checkProcessing(0));
    EXPECT_FALSE(effect.checkProcessing(64));
    ASSERT_TRUE(effect.setChannelConfig(2, 2));
    EXPECT_TRUE(effect.checkProcessing(64));
}

TEST(EffectProcessing, AdmitsBlocksUpToBlockSize) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0, true, 2);
    const int32_t size = effect.getBlockSize();
    ASSERT_EQ(size, 2048);
    // The block size itself is the last length admitted, so 2048 passes and 2049 does not.
    // Negative lengths are refused down to the smallest integer.
    const struct {
        int32_t frames;
        bool admitted;
    } cases[] = {{0, true},         {1, true},   {size, true},
                 {size + 1, false}, {-1, false}, {std::numeric_limits<int32_t>::min(), false}};
    for (const auto& c : cases) EXPECT_EQ(effect.checkProcessing(c.frames), c.admitted) << c.frames;
}

// The same order as a plain init, with a deinit in front. The parameters are pushed again because
// the effect is set up anew.
std::vector<Event> rebuildSequence() {
    std::vector<Event> events{{UPDATE_DEINIT, 0, 0.0f}, {UPDATE_INIT, 0, 0.0f}};
    for (int32_t i = 0; i < 4; ++i) events.push_back({UPDATE_PARAMETER, i, 0.0f});
    events.push_back({UPDATE_RESET_PROCESSING, 0, 0.0f});
    events.push_back({UPDATE_RESET_METERS, 0, 0.0f});
    events.push_back({UPDATE_RESET_CLIPS, 0, 0.0f});
    return events;
}

// A rate or block size that is not positive, or a NaN rate, is replaced by its default, 44100 or
// 2048. Each is judged separately: NaN with 64 gives 44100 and 64.
TEST(EffectProcessing, SampleRateAndBlockSizeRunTheFullCycle) {
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float rate;
        int32_t block;
        float expectedRate;
        int32_t expectedBlock;
    } cases[] = {{0.0f, 0, 44100.0f, 2048},
                 {48000.0f, 512, 48000.0f, 512},
                 {-1.0f, -5, 44100.0f, 2048},
                 {NaN, 64, 44100.0f, 64},
                 {96000.0f, 0, 96000.0f, 2048}};
    for (const auto& c : cases) {
        RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0, true, 2);
        // 0.875 differs from the default 0.25, so a cycle that reloaded defaults would be noticed.
        effect.setParameter(0, 0.875f, false, false);
        effect.updates.clear();
        effect.setSampleRateBlockSize(c.rate, c.block);
        EXPECT_EQ(effect.getSampleRate(), c.expectedRate);
        EXPECT_EQ(effect.getBlockSize(), c.expectedBlock);
        EXPECT_EQ(effect.updates.list(), rebuildSequence());
        EXPECT_EQ(effect.getParameter(0), 0.875f);
        // Admission must follow the new block size at once: after a change to 512, a block of 512
        // passes and 513 does not.
        EXPECT_TRUE(effect.checkProcessing(c.expectedBlock));
        EXPECT_FALSE(effect.checkProcessing(c.expectedBlock + 1));
    }
}

// Three calls give three updates, although the first matches the starting state and the last
// repeats the one before. The update carries no on or off value, so a receiver has to read
// getBypass.
TEST(EffectProcessing, BypassAlwaysNotifies) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.updates.clear();
    effect.setBypass(false);
    effect.setBypass(true);
    effect.setBypass(true);
    EXPECT_TRUE(effect.getBypass());
    EXPECT_EQ(effect.updates.list(), std::vector<Event>(3, Event{UPDATE_BYPASS, 0, 0.0f}));
}

// The first call accounts for the first three events, since resetting the processing also resets
// meters and clips. Touch and release pass the index on unchecked, so -2 arrives as -2.
TEST(EffectProcessing, ResetSequenceAndMeterClipNotifications) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.updates.clear();
    effect.resetProcessing();
    effect.resetMeters();
    effect.resetClips();
    effect.touchParameter(3);
    effect.releaseParameter(-2);
    EXPECT_EQ(effect.updates.list(), (std::vector<Event>{{UPDATE_RESET_PROCESSING, 0, 0.0f},
                                                         {UPDATE_RESET_METERS, 0, 0.0f},
                                                         {UPDATE_RESET_CLIPS, 0, 0.0f},
                                                         {UPDATE_RESET_METERS, 0, 0.0f},
                                                         {UPDATE_RESET_CLIPS, 0, 0.0f},
                                                         {UPDATE_TOUCH, 3, 0.0f},
                                                         {UPDATE_RELEASE, -2, 0.0f}}));
}

// Overrides only the linear meter, so the other answers in the test below come from the base class
// or from the constructor arguments.
class MeteredEffect : public QNEffect {
public:
    MeteredEffect() : QNEffect(7, 1, 1, 1, 3, 2) { init(); }
    float getMeterLinear(int32_t index) override { return 0.25f * static_cast<float>(index); }
};

TEST(EffectProcessing, DescriptionAndMeterDefaults) {
    MeteredEffect effect;
    EXPECT_EQ(effect.getPluginType(), 7);
    EXPECT_EQ(effect.getMeterCount(), 3);
    EXPECT_EQ(effect.getClipCount(), 2);
    EXPECT_EQ(effect.getMeter(2), 0.5f);  // the base meter reads the linear value
    EXPECT_EQ(effect.getMeterType(0), 0);
    EXPECT_EQ(effect.getClip(0), 0);
    EXPECT_EQ(effect.getFlags(), 0);
    EXPECT_EQ(effect.getCategories(), 0);
    EXPECT_EQ(effect.getLatency(), 0);
    EXPECT_EQ(effect.transferCustomData(1, 2, nullptr, 0), 0);
    EXPECT_FALSE(effect.getBypass());
}

}  // namespace
