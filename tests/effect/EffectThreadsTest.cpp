// SPDX-License-Identifier: ISC
// Hosts automate parameters from the audio thread while the user-interface
// thread saves the state and the editor polls the update counter. Every value
// a reader sees must be one that was written, never a torn one; under
// ThreadSanitizer this test also shows the accesses are free of data races.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "QNEffect.h"

namespace {

class PlainEffect : public QNEffect {
public:
    PlainEffect() : QNEffect(0, 2, 1, 4, 0, 0) { init(); }
    ~PlainEffect() override { deinit(); }
};

float readBigEndianFloat(const uint8_t* p) {
    const uint32_t bits =
        (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The writer only ever stores these values.
bool isWrittenValue(float v) {
    return v == 0.25f || v == 0.75f || v == 0.0f;
}

TEST(EffectThreads, SavingWhileAutomatingSeesOnlyWholeValues) {
    PlainEffect effect;
    for (int32_t i = 0; i < 4; ++i) effect.setParameter(i, 0.25f, false, false);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int round = 0; round < 20000; ++round)
            for (int32_t i = 0; i < 4; ++i)
                effect.setParameter(i, (round + i) % 2 ? 0.75f : 0.25f, false, true);
        done = true;
    });
    std::vector<uint8_t> chunk(static_cast<size_t>(effect.getStateSize()));
    long saves = 0, torn = 0;
    int32_t lastCounter = -1;
    // At least one save, also when the other thread is done before this loop starts.
    do {
        effect.saveState(chunk.data());
        ++saves;
        // Entries of one ID word and one value each follow the 24-byte header.
        for (size_t entry = 24; entry + 8 <= chunk.size(); entry += 8)
            torn += isWrittenValue(readBigEndianFloat(&chunk[entry + 4])) ? 0 : 1;
        const int32_t counter = effect.getUpdateCounter();
        EXPECT_TRUE(counter >= 0 && counter < 1024) << counter;
        lastCounter = counter;
    } while (!done);
    audio.join();
    EXPECT_GT(saves, 0);
    EXPECT_EQ(0, torn);
    EXPECT_GE(lastCounter, 0);
}

}  // namespace
