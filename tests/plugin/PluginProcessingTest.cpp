// SPDX-License-Identifier: ISC
// The processing guard: which blocks reach the effect, the floating-point
// mode around them, and blocks longer than announced cut into pieces of the
// block size, bit-identical to one block for the filter.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "CoreTestEffect.h"

namespace {

// Sends float and double blocks through a QNPlugin and checks what arrives at the effect or comes
// out of the filter. The tests with CorePlugin read the effect's list of processed calls: empty
// for a refused block, one entry for each piece of an accepted one. The tests with the real filter
// compare whole outputs through filterOutput. Output buffers start at UNTOUCHED, which float and
// double both hold exactly, so a sample nobody wrote can be recognised.
constexpr float UNTOUCHED = -7.25f;

// The pointer lists refer to the vectors of the same object. A copy would still point at the
// original's samples, and resizing a channel could leave its pointer dangling, so pass it by
// reference.
template <typename Sample>
struct Buffers {
    Buffers(int channels, int frames)
        : in(channels, std::vector<Sample>(frames, Sample(0.5))),
          out(channels, std::vector<Sample>(frames, Sample(UNTOUCHED))) {
        for (auto& c : in) inPointers.push_back(c.data());
        for (auto& c : out) outPointers.push_back(c.data());
    }
    std::vector<std::vector<Sample>> in, out;
    std::vector<Sample*> inPointers, outPointers;
};

TEST(PluginProcessing, RefusedBlocksNeverReachTheEffect) {
    struct Case {
        const char* name;
        int32_t frames;
        bool nullInputs, nullOutputs, nullInputChannel, nullOutputChannel;
    } cases[] = {
        {"negative length", -1, false, false, false, false},
        {"lowest length", std::numeric_limits<int32_t>::min(), false, false, false, false},
        {"above the largest block size", (1 << 20) + 1, false, false, false, false},
        {"highest length", std::numeric_limits<int32_t>::max(), false, false, false, false},
        {"no input array", 64, true, false, false, false},
        {"no output array", 64, false, true, false, false},
        {"an input channel missing", 64, false, false, true, false},
        {"an output channel missing", 64, false, false, false, true},
        {"too long and a channel missing", 3000, false, false, false, true},
    };
    for (const auto& c : cases) {
        CorePlugin core;
        // A refused block of a length a host can have is silenced: the
        // buffers are that long.
        const int32_t room = c.frames > 64 && c.frames <= (1 << 20) ? c.frames : 64;
        // A length of 3000 gets 3000 samples of room, while -1 and 1048577 get 64: for those
        // lengths the buffers must not be accessed by the given count.
        Buffers<float> block(2, room);
        // The second channel is the missing one, so testing only the first pointer would not be
        // enough to refuse the block.
        if (c.nullInputChannel) block.inPointers[1] = nullptr;
        if (c.nullOutputChannel) block.outPointers[1] = nullptr;
        core.plugin.processFloat(c.nullInputs ? nullptr : block.inPointers.data(),
                                 c.nullOutputs ? nullptr : block.outPointers.data(), c.frames);
        Buffers<double> twice(2, room);
        if (c.nullInputChannel) twice.inPointers[1] = nullptr;
        if (c.nullOutputChannel) twice.outPointers[1] = nullptr;
        core.plugin.processDouble(c.nullInputs ? nullptr : twice.inPointers.data(),
                                  c.nullOutputs ? nullptr : twice.outPointers.data(), c.frames);
        // The list is never cleared in between, so one check covers both the float and the double
        // call.
        EXPECT_TRUE(core.effect->processed.empty()) << c.name;
    }
}

// Length and pointers are all valid here, which leaves the missing channels as the only reason to
// refuse.
TEST(PluginProcessing, BlocksBeforeChannelsAreChosenAreRefused) {
    // An effect that accepts no pair keeps no channels: nothing is processed.
    CorePlugin core(0);
    Buffers<float> block(2, 64);
    core.plugin.processFloat(block.inPointers.data(), block.outPointers.data(), 64);
    EXPECT_TRUE(core.effect->processed.empty());
}

TEST(PluginProcessing, SubnormalsAreFlushedInsideAndTheModeRestoredAfter) {
#if defined(__SSE__) || defined(__x86_64__)
    CorePlugin core;
    const unsigned int before = currentFloatMode();
    // With the default block size of 1024, 64 frames stay one call and 3000 become 1024, 1024 and
    // 952, so the mode is checked in every piece.
    for (int32_t frames : {64, 3000}) {
        core.effect->processed.clear();
        Buffers<float> block(2, frames);
        core.plugin.processFloat(block.inPointers.data(), block.outPointers.data(), frames);
        // Without this the loop below would pass on an empty list, having checked nothing.
        ASSERT_FALSE(core.effect->processed.empty()) << frames;
        for (const auto& call : core.effect->processed)
            EXPECT_EQ(call.floatMode & 0x8040u, 0x8040u) << frames;  // FTZ and DAZ
        EXPECT_EQ(currentFloatMode(), before) << frames;
    }
#else
    GTEST_SKIP() << "no SSE control register";
#endif
}

// 200 frames at a block size of 64 give three full pieces and one of 8. An empty block is not
// dropped: it reaches the effect as one call of 0 frames.
TEST(PluginProcessing, LongBlocksAreCutIntoPiecesOfTheBlockSize) {
    struct Case {
        int32_t blockSize;
        int32_t frames;
        std::vector<int32_t> pieces;
    } cases[] = {
        {64, 64, {64}},    {64, 0, {0}},
        {64, 65, {64, 1}}, {64, 200, {64, 64, 64, 8}},
        {1, 3, {1, 1, 1}}, {100, 300, {100, 100, 100}},
    };
    for (const auto& c : cases) {
        CorePlugin core;
        core.plugin.setBlockSize(c.blockSize);
        core.plugin.resetProcessing();
        // At least one frame of room, so that even an empty block has buffers.
        Buffers<float> block(2, c.frames > 0 ? c.frames : 1);
        core.plugin.processFloat(block.inPointers.data(), block.outPointers.data(), c.frames);
        std::vector<int32_t> pieces;
        int32_t offset = 0;
        for (const auto& call : core.effect->processed) {
            pieces.push_back(call.frames);
            // Each piece starts where the previous one ended.
            EXPECT_EQ(call.firstInput, block.in[0].data() + offset) << c.frames;
            EXPECT_EQ(call.firstOutput, block.out[0].data() + offset) << c.frames;
            // For 200 frames the expected starts are 0, 64, 128 and 192, in the input and the
            // output alike.
            offset += call.frames;
        }
        EXPECT_EQ(pieces, c.pieces) << c.blockSize << " " << c.frames;
    }
}

// Noise, the same for every call.
template <typename Sample>
void fillNoise(Buffers<Sample>& block) {
    uint32_t seed = 987654321u;
    for (auto& channel : block.in) {
        for (Sample& sample : channel) {
            // Unsigned arithmetic wraps, so the sequence is the same on every platform. The upper
            // 24 bits, less 1 << 23, divided by 1 << 23 give values from -1 up to just below 1,
            // which a float holds exactly; float and double runs thus get equal input.
            seed = seed * 1664525u + 1013904223u;
            sample = static_cast<Sample>(static_cast<int32_t>(seed >> 8) - (1 << 23)) /
                     static_cast<Sample>(1 << 23);
        }
    }
}

// Each call makes its own plug-in, so no filter history carries over between the runs being
// compared. Rate, block size and parameter are set before resetProcessing, and the block comes
// last.
template <typename Sample>
std::vector<std::vector<Sample>> filterOutput(int32_t blockSize, int32_t frames, bool inPlace) {
    std::unique_ptr<QNPlugin> plugin = QNPlugin::create(nullptr);
    plugin->setSampleRateBlockSize(44100.0, blockSize);
    plugin->setParameter(0, 0.8f);  // a strong tilt, so every sample depends on its past
    plugin->resetProcessing();
    Buffers<Sample> block(2, frames);
    fillNoise(block);
    // In place, the input pointers serve as outputs too, so the result is in block.in and
    // block.out stays UNTOUCHED.
    if (inPlace) {
        // The choice has to be made at compile time, since float pointers do not fit
        // processDouble, nor double pointers processFloat.
        if constexpr (sizeof(Sample) == sizeof(float))
            plugin->processFloat(block.inPointers.data(), block.inPointers.data(), frames);
        else
            plugin->processDouble(block.inPointers.data(), block.inPointers.data(), frames);
        return block.in;
    }
    if constexpr (sizeof(Sample) == sizeof(float))
        plugin->processFloat(block.inPointers.data(), block.outPointers.data(), frames);
    else
        plugin->processDouble(block.inPointers.data(), block.outPointers.data(), frames);
    return block.out;
}

// The reference run takes the frame count as its block size and so is never cut. 1000 frames at 64
// make 15 full pieces and one of 40; 4096 at 17 make 240 and one of 16. Vector equality allows no
// tolerance, so filter state lost at a cut shows.
TEST(PluginProcessing, TheFiltersPiecesEqualOneBlockBitForBit) {
    struct Case {
        int32_t blockSize;
        int32_t frames;
    } cases[] = {{64, 1000}, {1, 50}, {17, 4096}, {512, 513}, {1000, 3001}};
    for (const auto& c : cases) {
        for (bool inPlace : {false, true}) {
            EXPECT_EQ(filterOutput<float>(c.blockSize, c.frames, inPlace),
                      filterOutput<float>(c.frames, c.frames, inPlace))
                << c.blockSize << " " << c.frames << " in place " << inPlace;
            EXPECT_EQ(filterOutput<double>(c.blockSize, c.frames, inPlace),
                      filterOutput<double>(c.frames, c.frames, inPlace))
                << c.blockSize << " " << c.frames << " in place " << inPlace;
        }
    }
}

// The short last piece of 40 frames is covered too; a gap at any cut would leave UNTOUCHED behind.
TEST(PluginProcessing, EveryOutputSampleOfALongBlockIsWritten) {
    std::vector<std::vector<float>> out = filterOutput<float>(64, 1000, false);
    for (const auto& channel : out)
        for (float sample : channel) ASSERT_NE(sample, UNTOUCHED);
}

}  // namespace
