// The VST3 bundle against the LV2 bundle: the same settings give the same
// audio sample for sample, and the state of either restores in the other byte
// for byte (garbage included: both give the same answer). The VST3 bundle
// against the VST 2.4 module is in tests/vst3.
#include <gtest/gtest.h>

#include "Lv2Backend.h"
#include "FormatSignals.h"
#include "Vst3Backend.h"

namespace vodrin::formats {

namespace {

// "EQ Gain", "EQ Freq", "EQ Freq x10", "Active"
const double SETTINGS[][4] = {
    {0.5, 0.5, 0.0, 1.0}, {0.0, 0.0, 0.0, 0.0},
    {1.0, 1.0, 1.0, 1.0}, {3.0 / 11.0, 8.0 / 11.0, 0.0, 1.0},
    {0.3, 0.7, 1.0, 1.0},
};

class CrossFormatVst3 : public ::testing::Test {
protected:
    std::unique_ptr<FormatBackend> vst3 = makeVst3Backend(VODRIN_VST3_BUNDLE);
    std::unique_ptr<FormatBackend> lv2 = makeLv2Backend(VODRIN_LV2_BUNDLE);

    std::unique_ptr<FormatInstance> prepared(FormatBackend& backend, double rate,
                                             const double (&values)[4]) {
        auto instance = backend.instantiate();
        EXPECT_TRUE(instance != nullptr && instance->prepare(rate, 1024));
        for (int i = 0; i < 4; ++i) instance->setParameter(i, values[i]);
        return instance;
    }
};

TEST_F(CrossFormatVst3, SameSettingsGiveTheSameAudioAsLv2) {
    const Planar in = testSignal(2, 20000, 11);
    for (double rate : {44100.0, 96000.0}) {
        for (const auto& values : SETTINGS) {
            SCOPED_TRACE(testing::Message() << values[0] << " " << values[1] << " at " << rate);
            auto a = prepared(*vst3, rate, values);
            auto b = prepared(*lv2, rate, values);
            EXPECT_EQ(firstDifference(processInBlocks(*a, in, {1024, 5}),
                                      processInBlocks(*b, in, {333, 1024, 7})),
                      -1);
        }
    }
}

TEST_F(CrossFormatVst3, StateMovesBetweenVst3AndLv2ByteForByte) {
    for (const auto& values : SETTINGS) {
        auto fromVst3 = prepared(*vst3, 48000.0, values);
        const std::vector<uint8_t> vst3State = fromVst3->saveState();
        auto intoLv2 = prepared(*lv2, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(intoLv2->restoreState(vst3State));
        EXPECT_EQ(intoLv2->saveState(), vst3State);

        auto fromLv2 = prepared(*lv2, 48000.0, values);
        const std::vector<uint8_t> lv2State = fromLv2->saveState();
        auto intoVst3 = prepared(*vst3, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(intoVst3->restoreState(lv2State));
        EXPECT_EQ(intoVst3->saveState(), lv2State);
        EXPECT_EQ(lv2State, vst3State);
    }
}

TEST_F(CrossFormatVst3, GarbageStateGetsTheSameAnswerAsInLv2) {
    std::vector<std::vector<uint8_t>> garbage = {
        {}, {1, 2, 3}, {0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0, 0, 0, 0x38}};
    std::vector<uint8_t> noise(300);
    uint32_t seed = 99;
    for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    garbage.push_back(noise);
    for (size_t k = 0; k < garbage.size(); ++k) {
        SCOPED_TRACE(k);
        auto a = prepared(*vst3, 44100.0, SETTINGS[3]);
        auto b = prepared(*lv2, 44100.0, SETTINGS[3]);
        const bool acceptedA = a->restoreState(garbage[k]);
        const bool acceptedB = b->restoreState(garbage[k]);
        EXPECT_EQ(acceptedA, acceptedB);
        EXPECT_EQ(a->saveState(), b->saveState());
    }
}

}  // namespace

}  // namespace vodrin::formats
