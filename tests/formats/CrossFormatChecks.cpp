// SPDX-License-Identifier: ISC
#include "CrossFormatChecks.h"

#include <cstdint>
#include <vector>

#include "FormatSignals.h"
#include "Lv2Backend.h"

namespace vodrin::formats {

namespace {

// The position in values is the parameter index, and prepared passes it on as such.
struct Setting {
    const char* name;
    double values[4];  // "EQ Gain", "EQ Freq", "EQ Freq x10", "Active"
};

// Entries are also picked by index: 0 is the starting point of restore targets and 5 that of the
// garbage test, so keep those places when adding rows. Multiples of 1/11 land on whole table
// entries, 3/11 on entry 3, while 0.3 * 11 = 3.3 and 0.7 * 11 = 7.7 fall between two.
const Setting SETTINGS[] = {
    {"defaults", {0.5, 0.5, 0.0, 1.0}},
    {"lower ends", {0.0, 0.0, 0.0, 0.0}},
    {"upper ends", {1.0, 1.0, 1.0, 1.0}},
    {"lows lifted, lowest corner", {0.0, 0.0, 0.0, 1.0}},
    {"highs lifted, highest corner x10", {1.0, 1.0, 1.0, 1.0}},
    {"table entries 3 and 8", {3.0 / 11.0, 8.0 / 11.0, 0.0, 1.0}},
    {"between entries", {0.3, 0.7, 1.0, 1.0}},
};

const double RATES[] = {44100.0, 96000.0, 192000.0};

// Parameters are set after prepare, in the same order for both formats. Blocks of up to 1024
// frames are announced, so the block lists in the tests stay within that.
std::unique_ptr<FormatInstance> prepared(FormatBackend& backend, double rate,
                                         const Setting& setting) {
    auto instance = backend.instantiate();
    EXPECT_TRUE(instance != nullptr && instance->prepare(rate, 1024));
    for (int i = 0; i < 4; ++i) instance->setParameter(i, setting.values[i]);
    return instance;
}

}  // namespace

// LV2 is the fixed side of every comparison here; the format under test comes from the suite's
// parameter.
CrossFormat::CrossFormat() : lv2(makeLv2Backend(VODRIN_LV2_BUNDLE)) {}

// The two sides are cut into different blocks on purpose: equal output then shows both that the
// formats agree and that block lengths leave no trace. Fresh instances for each combination keep
// filter history from carrying over.
TEST_P(CrossFormat, SameSettingsGiveTheSameAudioSampleForSample) {
    const Planar in = testSignal(2, 30000, 11);
    for (double rate : RATES) {
        for (const Setting& setting : SETTINGS) {
            for (const std::vector<int>& blocks : {std::vector<int>{1024}, {1024, 5}}) {
                SCOPED_TRACE(testing::Message() << setting.name << " at " << rate << " in "
                                                << blocks.size() << " block lengths");
                auto a = prepared(*format, rate, setting);
                auto b = prepared(*lv2, rate, setting);
                EXPECT_EQ(firstDifference(processInBlocks(*a, in, blocks),
                                          processInBlocks(*b, in, {333, 1024, 7})),
                          -1);
            }
        }
    }
}

TEST_P(CrossFormat, StateSavedInTheFormatRestoresInLv2ByteForByteAndSoundsTheSame) {
    const Planar in = testSignal(2, 8000, 5);
    for (const Setting& setting : SETTINGS) {
        SCOPED_TRACE(setting.name);
        auto source = prepared(*format, 48000.0, setting);
        const std::vector<uint8_t> state = source->saveState();
        // The target starts from the defaults, so for the other settings the values can only have
        // come from the state.
        auto target = prepared(*lv2, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(target->restoreState(state));
        // The format's state may hold more than the chunk, so stateChunk is applied on its side
        // only; LV2 saves the bare chunk. The full state was nevertheless what LV2 had to accept
        // above.
        EXPECT_EQ(target->saveState(), stateChunk(state));
        // Neither instance has processed anything yet, so both start with the same history and
        // must match from the first sample.
        EXPECT_EQ(firstDifference(processInBlocks(*target, in, {512}),
                                  processInBlocks(*source, in, {512})),
                  -1);
    }
}

// The reverse direction: the format gets the bare LV2 chunk, with nothing of its own around it,
// and must save the same chunk again.
TEST_P(CrossFormat, StateSavedAsLv2RestoresInTheFormatByteForByte) {
    for (const Setting& setting : SETTINGS) {
        SCOPED_TRACE(setting.name);
        auto source = prepared(*lv2, 48000.0, setting);
        const std::vector<uint8_t> state = source->saveState();
        auto target = prepared(*format, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(target->restoreState(state));
        EXPECT_EQ(stateChunk(target->saveState()), state);
        // The same settings save the same bytes in both.
        EXPECT_EQ(stateChunk(prepared(*format, 48000.0, setting)->saveState()), state);
    }
}

// Asks for agreement, not for refusal: whatever one format answers to a state, the other must
// answer too, and both must end up with the same parameters.
TEST_P(CrossFormat, GarbageStateGetsTheSameAnswerFromBoth) {
    std::vector<std::vector<uint8_t>> garbage = {
        {}, {1, 2, 3}, {0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0, 0, 0, 0x38}};
    std::vector<uint8_t> noise(300);
    uint32_t seed = 99;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // The fixed seed gives the same bytes on each run.
    for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    garbage.push_back(noise);
    for (size_t k = 0; k < garbage.size(); ++k) {
        SCOPED_TRACE(k);
        // Starting away from the defaults lets the final comparison notice if only one side fell
        // back to them. New instances for each k keep one input from affecting the next.
        auto a = prepared(*format, 44100.0, SETTINGS[5]);
        auto b = prepared(*lv2, 44100.0, SETTINGS[5]);
        const bool acceptedA = a->restoreState(garbage[k]);
        const bool acceptedB = b->restoreState(garbage[k]);
        EXPECT_EQ(acceptedA, acceptedB);
        EXPECT_EQ(stateChunk(a->saveState()), b->saveState());
    }
}

}  // namespace vodrin::formats
