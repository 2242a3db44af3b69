// SPDX-License-Identifier: ISC
// Two writers at once, the ordinary way VST3 hosts work: parameter changes
// arrive in process on the audio thread while setState runs on the
// user-interface thread. However they interleave, each round must end with
// the processor sounding, bit for bit, like a fresh instance given the state
// the raced one now reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "Vst3Instance.h"

using namespace vodrin::vst3host;
using namespace vst3;

namespace {

constexpr int BLOCK = 64;
constexpr int ROUNDS = 150;
constexpr double RATE = 44100.0;

// The component states of a few settings, made beforehand.
std::vector<std::vector<uint8_t>> someStates(const std::shared_ptr<Vst3Module>& module) {
    // Values for the first two parameters. The three pairs differ, so each restore during the race
    // can move the processor to other settings.
    const double settings[][2] = {{0.2, 0.7}, {0.9, 0.35}, {0.0, 1.0}};
    std::vector<std::vector<uint8_t>> states;
    for (const auto& s : settings) {
        // A new instance for each pair, so that no setting carries over from the one before.
        Vst3Instance instance(module);
        instance.prepare(RATE, 512, kSample32);
        const std::vector<ParameterInfo> parameters = instance.parameters();
        ParameterChanges changes;
        changes.add(parameters[0].id, 0, s[0]);
        changes.add(parameters[1].id, 0, s[1]);
        // No buffers and no frames: the call only carries the two changes, so that the state read
        // next holds them.
        instance.process(nullptr, nullptr, 0, &changes);
        states.push_back(instance.componentState());
    }
    return states;
}

// What an instance sounds like from a cleared processing state.
std::vector<float> soundOf(Vst3Instance& instance) {
    // The raced instance has run many blocks and the fresh one none. Stopping and starting
    // processing clears what those blocks left behind, so that only the settings can make the two
    // sound different.
    instance.processor()->setProcessing(0);
    instance.processor()->setProcessing(1);
    std::vector<float> heard;
    std::vector<float> l(512), r(512);
    float* io[2] = {l.data(), r.data()};
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 512; ++i) {
            // The phase runs on from block to block (block 1 starts at sample 512), so the signal
            // has no jump at a block's edge. Both buffers are refilled each time because process
            // writes its output over them.
            l[static_cast<size_t>(i)] = static_cast<float>(0.4 * std::sin(0.031 * (b * 512 + i)));
            r[static_cast<size_t>(i)] = static_cast<float>(0.4 * std::sin(0.0047 * (b * 512 + i)));
        }
        instance.process(io, io, 512);
        heard.insert(heard.end(), l.begin(), l.end());
        heard.insert(heard.end(), r.begin(), r.end());
    }
    return heard;
}

TEST(Vst3Writers, ChangesInProcessAndSetStateAtOnceEndWithTheSoundTheStateShows) {
    std::shared_ptr<Vst3Module> module = Vst3Module::open(VODRIN_FILTER_VST3);
    const std::vector<std::vector<uint8_t>> states = someStates(module);
    Vst3Instance raced(module);
    ASSERT_TRUE(raced.prepare(RATE, 512, kSample32));
    const std::vector<ParameterInfo> parameters = raced.parameters();
    // The audio thread picks among parameters 0 to 3.
    ASSERT_GE(parameters.size(), 4u);

    int mismatches = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        std::atomic<bool> stop{false};
        std::thread audio([&] {
            // The seeds differ between the threads (0 to 149 here, 1000 to 1149 for the other) and
            // repeat from run to run. Only the interleaving varies.
            std::mt19937 random(static_cast<uint32_t>(round));
            ParameterChanges changes;
            changes.reserve(8, 4);
            std::vector<float> l(BLOCK), r(BLOCK);
            float* io[2] = {l.data(), r.data()};
            while (!stop.load()) {
                changes.clear();
                // About half the blocks carry a single change, at an offset of 0 to 63 and with a
                // value from 0 to 1 in steps of 0.001.
                if (random() % 2 == 0) {
                    const ParameterInfo& p = parameters[random() % 4];
                    changes.add(p.id, static_cast<int32>(random() % BLOCK),
                                static_cast<double>(random() % 1001) / 1000.0);
                }
                for (int i = 0; i < BLOCK; ++i)
                    l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] =
                        static_cast<float>(random() % 100) / 200.0f;
                raced.process(io, io, BLOCK, &changes);
            }
        });
        std::thread ui([&] {
            std::mt19937 random(static_cast<uint32_t>(round) + 1000u);
            while (!stop.load()) raced.restoreComponentState(states[random() % states.size()]);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Both threads use this round's locals by reference, so they are joined before anything
        // else happens. The assertions below can leave the test, and destroying a thread that is
        // still joinable would end the program.
        stop.store(true);
        audio.join();
        ui.join();

        Vst3Instance fresh(module);
        ASSERT_TRUE(fresh.prepare(RATE, 512, kSample32));
        // Read after the joins, when no other thread touches the raced instance, and before
        // soundOf runs it further.
        ASSERT_EQ(fresh.restoreComponentState(raced.componentState()), kResultOk);
        // Compared without a tolerance, and counted so that the final message tells how many
        // rounds failed.
        if (soundOf(raced) != soundOf(fresh)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "of " << ROUNDS << " rounds";
}

}  // namespace
