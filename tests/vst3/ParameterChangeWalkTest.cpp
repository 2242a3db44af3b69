// SPDX-License-Identifier: ISC
// The block split by the host's parameter changes: which values take effect
// before which frames.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ParameterChangeWalk.h"
#include "Vst3HostObjects.h"

using vodrin::vst3host::ParameterChanges;

namespace {

// Feeds small lists of parameter changes to walkParameterChanges and checks the order in which
// values are set and frames rendered. The table cases go through walk, which builds the change
// list and lets both callbacks append to one string, so the expected log pins down how the two
// interleave. The last two tests call the walker directly and probe its limits: one queue more
// than it splits by, and a list that claims INT32_MAX queues and points.
struct Point {
    vst3::ParamID id;
    int32_t offset;
    double value;
};

struct WalkCase {
    const char* name;
    std::vector<Point> points;
    int32_t frames;
    const char* log;  // "a=v" for a value set, "[s,e)" for frames rendered
};

// Parameter ids 100 and 200 are ours (targets 0 and 1); 300 is not.
std::string walk(const std::vector<Point>& points, int32_t frames, bool withChanges = true) {
    ParameterChanges changes;
    for (const Point& p : points) changes.add(p.id, p.offset, p.value);
    std::string log;
    vst3adapter::walkParameterChanges(
        withChanges ? &changes : nullptr, frames,
        [](vst3::ParamID id) { return id == 100   ? 0
                                      : id == 200 ? 1
                                                  : -1; },
        [&](int32_t target, double value) {
            // The value is multiplied by ten and truncated, so 0.5 on target 0 reads a=5. New
            // cases need values that still differ after that.
            log += std::string(1, static_cast<char>('a' + target)) + "=" +
                   std::to_string(static_cast<int>(value * 10)) + " ";
        },
        [&](int32_t start, int32_t count) {
            // The callback passes a count but the log shows an end: start 10 with count 10 reads
            // [10,20).
            log += "[" + std::to_string(start) + "," + std::to_string(start + count) + ") ";
        });
    return log;
}

// A queue with a single point does not split the block: offset 10 still gives a=5 ahead of [0,64).
// With several points the offsets cut the block, and queues with equal offsets share the cut, as
// a=1 b=7 at 16. Offset 99 in a block of 64 is applied after the last frame, and a block of 0
// frames makes no render call.
const WalkCase CASES[] = {
    {"NoChanges", {}, 64, "[0,64) "},
    {"OnePointTakesEffectAtTheStart", {{100, 10, 0.5}}, 64, "a=5 [0,64) "},
    {"SeveralPointsSplitTheBlock",
     {{100, 0, 0.1}, {100, 10, 0.2}, {100, 20, 0.3}},
     64,
     "a=1 [0,10) a=2 [10,20) a=3 [20,64) "},
    {"TwoQueuesShareOneSplit",
     {{100, 16, 0.1}, {100, 32, 0.2}, {200, 16, 0.7}, {200, 48, 0.8}},
     64,
     "[0,16) a=1 b=7 [16,32) a=2 [32,48) b=8 [48,64) "},
    {"APointPastTheEndAppliesAfterTheBlock",
     {{100, 8, 0.1}, {100, 99, 0.9}},
     64,
     "[0,8) a=1 [8,64) a=9 "},
    {"NegativeOffsetsCountAsTheStart",
     {{100, -5, 0.1}, {100, 4, 0.2}},
     64,
     "a=1 [0,4) a=2 [4,64) "},
    {"PointsOutOfOrderNeverRenderBackwards",
     {{100, 30, 0.1}, {100, 10, 0.2}},
     64,
     "[0,30) a=1 a=2 [30,64) "},
    {"UnknownParametersAreIgnored", {{300, 0, 0.1}, {300, 5, 0.2}}, 64, "[0,64) "},
    {"AnEmptyBlockOnlySetsValues", {{100, 0, 0.1}, {100, 10, 0.2}}, 0, "a=1 a=2 "},
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, AppliesValuesBetweenTheRightFrames) {
    EXPECT_EQ(GetParam().log, walk(GetParam().points, GetParam().frames));
}

INSTANTIATE_TEST_SUITE_P(ParameterChanges, Walk, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes a null list, where the NoChanges case passes an empty one.
TEST(ParameterChangesWalk, NoChangeListRendersTheWholeBlock) {
    EXPECT_EQ("[0,32) ", walk({}, 32, false));
}

TEST(ParameterChangesWalk, AQueueBeyondTheTableTakesItsLastValueAtTheStart) {
    ParameterChanges changes;
    const int queues = vst3adapter::MAX_SPLITTING_QUEUES + 1;
    for (int q = 0; q < queues; ++q) {
        changes.add(static_cast<vst3::ParamID>(q), 10, 0.25);
        changes.add(static_cast<vst3::ParamID>(q), 20, 0.75);
    }
    // -1 is outside the values sent, so a target left unset before the first frame shows up.
    std::vector<double> atStart(queues, -1.0);
    bool rendered = false;
    vst3adapter::walkParameterChanges(
        &changes, 64, [](vst3::ParamID id) { return static_cast<int32_t>(id); },
        [&](int32_t target, double value) {
            // Values that arrive after the first frame are ignored. For the last queue, 0.25 here
            // would mean its first point was taken instead of its last.
            if (!rendered) atStart[static_cast<size_t>(target)] = value;
        },
        [&](int32_t, int32_t) { rendered = true; });
    EXPECT_EQ(0.75, atStart[queues - 1]);
}

// A change list that claims every count there is, and counts what it is asked.
class BoundlessChanges final : public vst3::IParameterChanges, public vst3::IParamValueQueue {
public:
    vst3::tresult queryInterface(vst3::TUIDPtr, void** obj) override {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    vst3::uint32 addRef() override { return 1; }
    vst3::uint32 release() override { return 1; }
    vst3::int32 getParameterCount() override { return INT32_MAX; }
    // One object plays the list and each of its queues, so calls adds up both kinds of request.
    vst3::IParamValueQueue* getParameterData(vst3::int32) override {
        ++calls;
        return this;
    }
    vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, vst3::int32*) override {
        return nullptr;
    }
    vst3::ParamID getParameterId() override { return 100; }
    vst3::int32 getPointCount() override { return INT32_MAX; }
    // Fails without writing an offset or value, so the walker must check the result before it uses
    // either.
    vst3::tresult getPoint(vst3::int32, vst3::int32*, vst3::ParamValue*) override {
        ++calls;
        return vst3::kResultFalse;
    }
    vst3::tresult addPoint(vst3::int32, vst3::ParamValue, vst3::int32*) override {
        return vst3::kResultFalse;
    }
    long calls = 0;
};

TEST(ParameterChangesWalk, ABoundlessChangeListIsReadOnlySoFar) {
    BoundlessChanges changes;
    int rendered = 0;
    vst3adapter::walkParameterChanges(
        &changes, 64, [](vst3::ParamID) { return 0; }, [](int32_t, double) {},
        [&](int32_t, int32_t count) { rendered += count; });
    EXPECT_EQ(64, rendered);
    // One call for each queue read, one for each point read in the queues that split, and 4096 to
    // spare.
    EXPECT_LE(changes.calls, static_cast<long>(vst3adapter::MAX_QUEUES_READ) +
                                 vst3adapter::MAX_SPLITTING_QUEUES *
                                     static_cast<long>(vst3adapter::MAX_POINTS_READ) +
                                 4096);
}

}  // namespace
