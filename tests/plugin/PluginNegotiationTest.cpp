// SPDX-License-Identifier: ISC
// Channel negotiation, the host's channel requests, the rate and block-size
// guards and the plug-in class, as tables over the core's test effect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreTestEffect.h"

namespace {

// Each table row builds a fresh CorePlugin, a QNPlugin around a test effect, so no row inherits
// channels, rate or block size from the row before. The effect is set up with a mask of channel
// pairs, flags and categories, and the checks read back what the plug-in settled on after
// construction or after a request. Refused requests count as much as accepted ones: the earlier
// channels or the default values must still be in force. Most checks stream the row's name or
// input, because a failing row does not end its loop.
TEST(PluginNegotiation, FindsMaximaMonoAndTheWorkingPair) {
    // pairs is a bit mask: 0x1 stands for one in and one out, 0x4 for two in and one out, 0x8 for
    // two in and two out. In the crossed row the maxima are 2 and 2 although no accepted pair has
    // both, so the working pair is 1 and 2.
    struct Case {
        const char* name;
        int32_t pairs;
        int32_t flags;
        // hostInputs differs from maxInputs only when inputs are doubled: 2 effect inputs then
        // mean 4 host channels.
        int32_t maxInputs, maxOutputs, hostInputs;
        bool mono;
        int32_t inputs, outputs;  // the working configuration
    } cases[] = {
        {"equal counts", ALL_PAIRS, 0, 2, 2, 2, true, 2, 2},
        {"doubled inputs", 0x8, EFFECT_DOUBLED_INPUTS, 2, 2, 4, false, 2, 2},
        {"crossed pairs only", 0x2 | 0x4, 0, 2, 2, 2, false, 1, 2},
        {"two in, one out", 0x4, 0, 2, 1, 2, false, 2, 1},
        {"mono only", 0x1, 0, 1, 1, 1, true, 1, 1},
        {"nothing", 0, 0, 0, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        CorePlugin core(c.pairs, c.flags);
        QNPlugin& plugin = core.plugin;
        // Six values are compared as one vector, so a single failure shows the whole negotiated
        // result; the mono answer becomes 1 or 0 to fit.
        EXPECT_EQ(std::vector<int32_t>({plugin.getMaxInputs(), plugin.getMaxOutputs(),
                                        plugin.getHostInputCount(), plugin.canMono() ? 1 : 0,
                                        plugin.getInputCount(), plugin.getOutputCount()}),
                  std::vector<int32_t>({c.maxInputs, c.maxOutputs, c.hostInputs, c.mono ? 1 : 0,
                                        c.inputs, c.outputs}))
            << c.name;
    }
}

// The requested inputs are counted as the host sees them. With doubled inputs, 4 host channels
// leave the effect with 2 and 3 are refused, while 2 and 1 pass through undoubled.
TEST(PluginNegotiation, HostChannelRequests) {
    struct Case {
        const char* name;
        int32_t pairs;
        int32_t flags;
        int32_t inputs, outputs;
        bool accepted;
        int32_t effectInputs;  // the effect's input count afterwards
    } cases[] = {
        {"stereo", ALL_PAIRS, 0, 2, 2, true, 2},
        {"mono", ALL_PAIRS, 0, 1, 1, true, 1},
        {"more inputs than found", ALL_PAIRS, 0, 3, 3, false, 2},
        {"more outputs than found", ALL_PAIRS, 0, 2, 3, false, 2},
        {"a pair the effect refuses", ALL_PAIRS, 0, 1, 2, false, 2},
        {"doubled, four channels", 0x8 | 0x1, EFFECT_DOUBLED_INPUTS, 4, 2, true, 2},
        {"doubled, three channels", 0x8 | 0x1, EFFECT_DOUBLED_INPUTS, 3, 2, false, 2},
        {"doubled, two channels", 0x8 | 0x1, EFFECT_DOUBLED_INPUTS, 2, 2, true, 2},
        {"doubled, one channel", 0x8 | 0x1, EFFECT_DOUBLED_INPUTS, 1, 1, true, 1},
    };
    for (const auto& c : cases) {
        CorePlugin core(c.pairs, c.flags);
        EXPECT_EQ(core.plugin.setChannels(c.inputs, c.outputs), c.accepted) << c.name;
        // Checked after refusals too: the refused request for one in and two out must leave 2
        // inputs, not 1.
        EXPECT_EQ(core.plugin.getInputCount(), c.effectInputs) << c.name;
    }
}

// In the second request the inputs fit, so the output count alone has to stop it before the effect
// is called.
TEST(PluginNegotiation, CountsAboveTheMaximaNeverReachTheEffect) {
    CorePlugin core;
    core.plugin.setChannels(9, 9);
    core.plugin.setChannels(2, 100);
    EXPECT_TRUE(core.effect->calls.empty());
}

TEST(PluginGuards, SampleRates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double requested;
        float kept;
    } cases[] = {
        {48000.0, 48000.0f},
        {96000.0, 96000.0f},
        {0.0, 44100.0f},
        {-48000.0, 44100.0f},
        {nan, 44100.0f},
        {infinity, 44100.0f},
        {-infinity, 44100.0f},
        // Finite as a double, not as the effect's float.
        {1e300, 44100.0f},
    };
    for (const auto& c : cases) {
        CorePlugin core;
        core.plugin.setSampleRate(c.requested);
        // Exact equality is enough: the expected rates are whole numbers a float holds exactly,
        // and a NaN that got through would equal nothing and fail.
        EXPECT_EQ(core.plugin.getSampleRate(), c.kept) << c.requested;
        EXPECT_EQ(core.plugin.getBlockSize(), QNPlugin::DEFAULT_BLOCK_SIZE) << c.requested;
    }
}

// Sizes from 1 to 1 << 20 are kept. Zero and negative sizes end at the default, larger ones at the
// limit: 1048577 becomes 1048576.
TEST(PluginGuards, BlockSizes) {
    struct Case {
        int32_t requested;
        int32_t kept;
    } cases[] = {
        {512, 512},
        {1, 1},
        {0, QNPlugin::DEFAULT_BLOCK_SIZE},
        {-5, QNPlugin::DEFAULT_BLOCK_SIZE},
        {1 << 20, 1 << 20},
        {(1 << 20) + 1, 1 << 20},
        {std::numeric_limits<int32_t>::max(), 1 << 20},
    };
    for (const auto& c : cases) {
        CorePlugin core;
        core.plugin.setBlockSize(c.requested);
        EXPECT_EQ(core.plugin.getBlockSize(), c.kept) << c.requested;
        // The combined setter has to apply the same limits; a second plug-in keeps the first
        // call's result from standing in for its own.
        CorePlugin both;
        both.plugin.setSampleRateBlockSize(48000.0, c.requested);
        EXPECT_EQ(both.plugin.getBlockSize(), c.kept) << c.requested;
    }
}

// The literals pin the defaults, while the tables above name DEFAULT_BLOCK_SIZE and would follow a
// change of it.
TEST(PluginGuards, StartsAtTheDefaultRateAndBlockSize) {
    CorePlugin core;
    EXPECT_EQ(core.plugin.getSampleRate(), 44100.0f);
    EXPECT_EQ(core.plugin.getBlockSize(), 1024);
}

// The last two rows set two categories each and so fix the order: reverb is matched before
// mastering, generator before analysis. No category, or the equaliser alone, gives EFFECT.
TEST(PluginClass, FirstMatchingCategoryWins) {
    struct Case {
        int32_t categories;
        QNPluginClass expected;
    } cases[] = {
        {0, QNPluginClass::EFFECT},
        {CATEGORY_EQUALISER, QNPluginClass::EFFECT},
        {CATEGORY_REVERB, QNPluginClass::ROOM},
        {CATEGORY_DELAY, QNPluginClass::ROOM},
        {CATEGORY_SPATIALISER, QNPluginClass::SPATIALISER},
        {CATEGORY_GENERATOR, QNPluginClass::GENERATOR},
        {CATEGORY_ANALYSIS, QNPluginClass::ANALYSIS},
        {CATEGORY_RESTORATION, QNPluginClass::RESTORATION},
        {CATEGORY_MASTERING, QNPluginClass::MASTERING},
        {CATEGORY_MASTERING | CATEGORY_REVERB, QNPluginClass::ROOM},
        {CATEGORY_ANALYSIS | CATEGORY_GENERATOR, QNPluginClass::GENERATOR},
    };
    for (const auto& c : cases) {
        CorePlugin core(ALL_PAIRS, 0, c.categories);
        EXPECT_EQ(core.plugin.getPluginClass(), c.expected) << c.categories;
    }
}

TEST(PluginBypass, FollowsTheEffectsFlag) {
    struct Case {
        int32_t flags;
        bool soft;
    } cases[] = {{0, true}, {EFFECT_DOUBLE_PROCESSING, true}, {EFFECT_NO_BYPASS, false}};
    for (const auto& c : cases) {
        CorePlugin core(ALL_PAIRS, c.flags);
        EXPECT_EQ(core.plugin.hasSoftBypass(), c.soft) << c.flags;
        EXPECT_EQ(core.plugin.setBypass(true), c.soft) << c.flags;
        // A refused bypass must also stay off, so the state read back equals the answer setBypass
        // gave.
        EXPECT_EQ(core.plugin.getBypass(), c.soft) << c.flags;
    }
}

}  // namespace
