// The VST 2.4 build and the LV2 bundle against each other: the same settings
// give the same audio sample for sample, and the state of either restores in
// the other byte for byte (garbage included: both give the same answer).
#include <gtest/gtest.h>

#include <cstring>

#include "FormatSignals.h"
#include "Lv2Backend.h"
#include "Vst2Backend.h"

namespace vodrin::formats {

namespace {

struct Setting {
    const char* name;
    double values[4];  // "EQ Gain", "EQ Freq", "EQ Freq x10", "Active"
};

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

class CrossFormat : public ::testing::Test {
protected:
    std::unique_ptr<FormatBackend> vst2 = makeVst2Backend(VODRIN_VST2_PLUGIN);
    std::unique_ptr<FormatBackend> lv2 = makeLv2Backend(VODRIN_LV2_BUNDLE);

    std::unique_ptr<FormatInstance> prepared(FormatBackend& backend, double rate,
                                             const Setting& setting) {
        auto instance = backend.instantiate();
        EXPECT_TRUE(instance != nullptr && instance->prepare(rate, 1024));
        for (int i = 0; i < 4; ++i) instance->setParameter(i, setting.values[i]);
        return instance;
    }
};

TEST_F(CrossFormat, SameSettingsGiveTheSameAudioSampleForSample) {
    const Planar in = testSignal(2, 30000, 11);
    for (double rate : RATES) {
        for (const Setting& setting : SETTINGS) {
            SCOPED_TRACE(testing::Message() << setting.name << " at " << rate);
            auto a = prepared(*vst2, rate, setting);
            auto b = prepared(*lv2, rate, setting);
            EXPECT_EQ(firstDifference(processInBlocks(*a, in, {1024}),
                                      processInBlocks(*b, in, {333, 1024, 7})),
                      -1);
        }
    }
}

TEST_F(CrossFormat, StateSavedAsVst2RestoresInLv2ByteForByteAndSoundsTheSame) {
    const Planar in = testSignal(2, 8000, 5);
    for (const Setting& setting : SETTINGS) {
        SCOPED_TRACE(setting.name);
        auto source = prepared(*vst2, 48000.0, setting);
        const std::vector<uint8_t> state = source->saveState();
        auto target = prepared(*lv2, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(target->restoreState(state));
        EXPECT_EQ(target->saveState(), state);
        EXPECT_EQ(firstDifference(processInBlocks(*target, in, {512}),
                                  processInBlocks(*source, in, {512})),
                  -1);
    }
}

TEST_F(CrossFormat, StateSavedAsLv2RestoresInVst2ByteForByte) {
    for (const Setting& setting : SETTINGS) {
        SCOPED_TRACE(setting.name);
        auto source = prepared(*lv2, 48000.0, setting);
        const std::vector<uint8_t> state = source->saveState();
        auto target = prepared(*vst2, 48000.0, SETTINGS[0]);
        ASSERT_TRUE(target->restoreState(state));
        EXPECT_EQ(target->saveState(), state);
    }
}

TEST_F(CrossFormat, GarbageStateGetsTheSameAnswerFromBoth) {
    std::vector<std::vector<uint8_t>> garbage = {
        {}, {1, 2, 3}, {0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0, 0, 0, 0x38}};
    std::vector<uint8_t> noise(300);
    uint32_t seed = 99;
    for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    garbage.push_back(noise);
    for (size_t k = 0; k < garbage.size(); ++k) {
        SCOPED_TRACE(k);
        auto a = prepared(*vst2, 44100.0, SETTINGS[5]);
        auto b = prepared(*lv2, 44100.0, SETTINGS[5]);
        const bool acceptedA = a->restoreState(garbage[k]);
        const bool acceptedB = b->restoreState(garbage[k]);
        EXPECT_TRUE(acceptedA == acceptedB && a->saveState() == b->saveState())
            << acceptedA << " " << acceptedB;
    }
}

}  // namespace

}  // namespace vodrin::formats
