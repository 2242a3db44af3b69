// SPDX-License-Identifier: ISC
// The parameter model: snapping, clamping, change detection, the update
// counter, IDs, the init sequence, callbacks and undo grouping of edits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordingEffect.h"

namespace {

// Edits parameters one at a time and compares three results: the value the effect keeps, the
// updates it logs and the callbacks it sends out. The parameterized suites build a new effect for
// each row, so no row depends on another. Construction normally runs init as well, which fills the
// update log, so tests that look at later updates clear the log first. The edit-grouping tests
// swap in a scripted tick source, so time moves only when a test sets it. The index constants pick
// rows of the standard parameter table.
constexpr int32_t CONTINUOUS = 0;
constexpr int32_t TWO_STEP = 1;
// One value serves all banks. It lives in row 0 even while another bank is selected.
constexpr int32_t GLOBAL = 2;
// Its values are k / 4 for steps 0 to 4.
constexpr int32_t FIVE_STEP = 3;
// NaN compares unequal to itself, so the tests expect the kept value and never NaN.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// A start value must already lie on a step and within 0 to 1, because the test asserts that it is
// stored unchanged.
struct SetCase {
    int32_t index;
    float start;
    float value;
    float expected;
};

class SetParameterCases : public ::testing::TestWithParam<SetCase> {};

// Each row sets a start value first, so that a refused value can be told from a stored one:
// refusal leaves the start in place.
TEST_P(SetParameterCases, StoresSnappedAndClampedValue) {
    const SetCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setParameter(c.index, c.start, false, false);
    // If the start were itself snapped or clamped, the second set would be judged from the wrong
    // baseline, so the test stops here.
    ASSERT_EQ(effect.getParameter(c.index), c.start);
    effect.setParameter(c.index, c.value, false, true);
    EXPECT_EQ(effect.getParameter(c.index), c.expected);
}

// The stepped rows fit adding a half and cutting toward zero. For two steps, -0.6 becomes -0.1 and
// so step 0, while -1.6 becomes -1.1, step -1, which is out of range and keeps the start. For five
// steps, 0.38 * 4 + 0.5 is 2.02, so step 2 and 0.5. Stepped values far out of range are refused,
// but finite continuous ones are clamped.
INSTANTIATE_TEST_SUITE_P(
    EffectValues, SetParameterCases,
    ::testing::Values(
        // Two steps: nearest step, and a nearest step outside 0..1 keeps the value.
        SetCase{TWO_STEP, 1.0f, 0.49f, 0.0f}, SetCase{TWO_STEP, 0.0f, 0.5f, 1.0f},
        SetCase{TWO_STEP, 0.0f, 1.4f, 1.0f}, SetCase{TWO_STEP, 1.0f, -0.6f, 0.0f},
        SetCase{TWO_STEP, 0.0f, 1.6f, 0.0f}, SetCase{TWO_STEP, 1.0f, -1.6f, 1.0f},
        // Five steps land on k / 4.
        SetCase{FIVE_STEP, 0.0f, 0.3f, 0.25f}, SetCase{FIVE_STEP, 0.0f, 0.38f, 0.5f},
        SetCase{FIVE_STEP, 0.0f, 1.1f, 1.0f},
        // Continuous values are clamped.
        SetCase{CONTINUOUS, 0.5f, -0.3f, 0.0f}, SetCase{CONTINUOUS, 0.5f, 1.7f, 1.0f},
        SetCase{CONTINUOUS, 0.5f, 0.3f, 0.3f},
        // Non-finite values, and steps beyond the 32-bit range, keep the stored value.
        SetCase{CONTINUOUS, 0.5f, NaN, 0.5f}, SetCase{CONTINUOUS, 0.5f, INF, 0.5f},
        SetCase{CONTINUOUS, 0.5f, -INF, 0.5f}, SetCase{TWO_STEP, 1.0f, NaN, 1.0f},
        SetCase{FIVE_STEP, 0.25f, INF, 0.25f}, SetCase{FIVE_STEP, 0.75f, 1e30f, 0.75f},
        SetCase{FIVE_STEP, 0.75f, -1e30f, 0.75f}, SetCase{GLOBAL, 0.5f, NaN, 0.5f}));

// The refused NaN still triggers the requested callback, and that callback carries the stored 0.5,
// so a listener never receives the NaN.
TEST(EffectParameters, NonFiniteValueReportsTheKeptValue) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    effect.setParameter(CONTINUOUS, 0.5f, false, false);
    effect.setParameter(CONTINUOUS, NaN, true, false);
    // Stops the test before events[0] is read from an empty log.
    ASSERT_EQ(recorder.calls.count, 1u);
    EXPECT_EQ(recorder.calls.events[0], (Event{CALLBACK_PARAMETER_CHANGED, CONTINUOUS, 0.5f}));
}

struct StepCase {
    int32_t index;
    float value;
    int32_t step;
};

class StepFromValueCases : public ::testing::TestWithParam<StepCase> {};

// Unlike setParameter, this mapping does not fall back on the stored value. It limits the step to
// the valid range, and answers 0 for NaN, for a continuous parameter and for an unknown index.
TEST_P(StepFromValueCases, MapsToNearestValidStep) {
    const StepCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    EXPECT_EQ(effect.getParameterStepFromValue(c.index, c.value), c.step);
}

// With five steps the border between steps 0 and 1 is 0.125: 0.12 * 4 is 0.48 and rounds to 0,
// 0.13 * 4 is 0.52 and rounds to 1.
INSTANTIATE_TEST_SUITE_P(
    EffectValues, StepFromValueCases,
    ::testing::Values(StepCase{FIVE_STEP, 0.0f, 0}, StepCase{FIVE_STEP, 0.12f, 0},
                      StepCase{FIVE_STEP, 0.13f, 1}, StepCase{FIVE_STEP, 1.0f, 4},
                      StepCase{FIVE_STEP, 2.0f, 4}, StepCase{FIVE_STEP, -1.0f, 0},
                      StepCase{FIVE_STEP, NaN, 0}, StepCase{FIVE_STEP, 1e30f, 4},
                      StepCase{FIVE_STEP, -1e30f, 0}, StepCase{TWO_STEP, 0.5f, 1},
                      StepCase{CONTINUOUS, 0.7f, 0}, StepCase{-1, 0.7f, 0}));

// A valid step k of five gives k / 4, so step 2 is 0.5. Steps -1 and 5 lie just outside 0 to 4 and
// give the current value, 0.75.
TEST(EffectParameters, FromStepGivesStepValueOrCurrentValue) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setParameter(FIVE_STEP, 0.75f, false, false);
    EXPECT_EQ(effect.getParameterFromStep(FIVE_STEP, 2), 0.5f);
    EXPECT_EQ(effect.getParameterFromStep(FIVE_STEP, 4), 1.0f);
    EXPECT_EQ(effect.getParameterFromStep(FIVE_STEP, -1), 0.75f);
    EXPECT_EQ(effect.getParameterFromStep(FIVE_STEP, 5), 0.75f);
    // A continuous parameter has no steps, so even step 0 answers the current value, here the
    // default 0.25, and not 0.0.
    EXPECT_EQ(effect.getParameterFromStep(CONTINUOUS, 0), effect.getParameter(CONTINUOUS));
    EXPECT_EQ(effect.getParameterStep(FIVE_STEP), 3);
}

// The counter advances per setParameter call, while an update is sent only when the value differs
// from the one last applied.
TEST(EffectParameters, UnchangedValueSendsNoUpdateButAdvancesCounter) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setParameter(CONTINUOUS, 0.4f, false, false);
    effect.updates.clear();
    const int32_t counter = effect.getUpdateCounter();
    effect.setParameter(CONTINUOUS, 0.4f, false, false);
    EXPECT_EQ(effect.updates.count, 0u);
    EXPECT_EQ(effect.getUpdateCounter(), counter + 1);
    effect.setParameter(CONTINUOUS, 0.6f, false, false);
    // The update names the parameter, but its value field stays 0.0. The new value has to be read
    // from the effect.
    EXPECT_EQ(effect.updates.list(), (std::vector<Event>{{UPDATE_PARAMETER, CONTINUOUS, 0.0f}}));
}

TEST(EffectParameters, UpdateCounterWrapsAt1024) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    // Init must leave the counter at 0, or each expected number in the loop would be shifted.
    ASSERT_EQ(effect.getUpdateCounter(), 0);
    // The loop includes 1024 so that it reaches the wrap, where 1024 % 1024 is 0.
    for (int32_t expected = 1; expected <= 1024; ++expected) {
        effect.updateEditor();
        ASSERT_EQ(effect.getUpdateCounter(), expected % 1024);
    }
}

TEST(EffectParameters, OutOfRangeIndexStoresNothingButStillUpdates) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    // 4 is the first index past the four parameters. The other two are far off or negative.
    for (int32_t index : {-1, 4, 1000000}) {
        effect.updates.clear();
        const int32_t counter = effect.getUpdateCounter();
        // Notification is asked for on purpose: the callback must stay silent for an index without
        // a parameter, although the update is still logged.
        effect.setParameter(index, 0.9f, true, false);
        EXPECT_EQ(effect.getParameter(index), 0.0f);
        EXPECT_EQ(effect.updates.list(), (std::vector<Event>{{UPDATE_PARAMETER, index, 0.0f}}));
        EXPECT_EQ(effect.getUpdateCounter(), counter + 1);
    }
    EXPECT_EQ(recorder.calls.count, 0u);
    // A stray write would show up here as a changed neighbour, so each real parameter is compared
    // with its bank 0 default.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(effect.getParameter(i), effect.getParameterDefaultFromBank(i, 0));
    }
}

// The callback carries the snapped value: 0.7 on a two-step parameter is reported as 1.0. The
// second edit does not ask for notification and adds no event.
TEST(EffectParameters, NotifySendsParameterChangedWithStoredValue) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    effect.setParameter(TWO_STEP, 0.7f, true, false);
    effect.setParameter(CONTINUOUS, 0.3f, false, false);
    EXPECT_EQ(recorder.calls.list(),
              (std::vector<Event>{{CALLBACK_PARAMETER_CHANGED, TWO_STEP, 1.0f}}));
}

// The last constructor argument leaves init uncalled. Until init runs, edits are dropped, IDs are
// not found and saving writes nothing.
TEST(EffectParameters, BeforeInitNothingIsStoredOrMapped) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0, false);
    effect.setParameter(CONTINUOUS, 0.6f, false, false);
    EXPECT_EQ(effect.getParameter(CONTINUOUS), 0.0f);
    EXPECT_EQ(effect.getParameterIndexFromID(fourCC('A', 'A', 'A', 'A')), -1);
    EXPECT_FALSE(effect.checkProcessing(0));
    // The state size is already known before init. The 0xAB fill makes a single written byte
    // visible.
    std::vector<uint8_t> buffer(static_cast<size_t>(effect.getStateSize()), 0xAB);
    effect.saveState(buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xAB));
    // Before init every update is sent, there is no last-applied row yet.
    effect.updates.clear();
    effect.updateParameter(CONTINUOUS);
    effect.updateParameter(CONTINUOUS);
    EXPECT_EQ(effect.updates.countOf(UPDATE_PARAMETER), 2u);
}

// Builds the update order that init must produce: init first, then the parameters in index order,
// then the resets, so the values are in place before processing is reset.
std::vector<Event> initSequence(int32_t parameters) {
    std::vector<Event> events{{UPDATE_INIT, 0, 0.0f}};
    for (int32_t i = 0; i < parameters; ++i) events.push_back({UPDATE_PARAMETER, i, 0.0f});
    // These are the same three events that a lone resetProcessing call logs.
    events.push_back({UPDATE_RESET_PROCESSING, 0, 0.0f});
    events.push_back({UPDATE_RESET_METERS, 0, 0.0f});
    events.push_back({UPDATE_RESET_CLIPS, 0, 0.0f});
    return events;
}

TEST(EffectParameters, InitSendsInitEveryParameterAndResets) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    EXPECT_EQ(effect.updates.list(), initSequence(4));
    EXPECT_TRUE(effect.ready());
    // Checks the rows of all banks and not just the selected one, since each row must start with
    // its own defaults.
    for (int32_t bank = 0; bank < STANDARD_BANKS; ++bank) {
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(effect.stored(bank, i), standardParameters()[i].defaults[bank]);
        }
    }
}

// A second init must not reload defaults, yet it pushes each parameter again, including those that
// have not changed since they were last applied.
TEST(EffectParameters, SecondInitKeepsValuesAndPushesAllAgain) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setParameter(CONTINUOUS, 0.9f, false, false);
    // The bank 0 default is 0.5, so 0.0 would expose a reload of defaults.
    effect.setParameter(FIVE_STEP, 0.0f, false, false);
    effect.updates.clear();
    effect.init();
    EXPECT_EQ(effect.updates.list(), initSequence(4));
    EXPECT_EQ(effect.getParameter(CONTINUOUS), 0.9f);
    EXPECT_EQ(effect.getParameter(FIVE_STEP), 0.0f);
}

// Both edits are made with bank 1 selected. After the switch to bank 2 the global value follows,
// while the continuous one shows the default of bank 2, 0.75.
TEST(EffectParameters, GlobalParameterIsSharedByAllBanks) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setBank(1, false);
    effect.setParameter(GLOBAL, 0.3f, false, false);
    effect.setParameter(CONTINUOUS, 0.3f, false, false);
    effect.setBank(2, false);
    EXPECT_EQ(effect.getParameter(GLOBAL), 0.3f);
    EXPECT_EQ(effect.getParameter(CONTINUOUS), 0.75f);
    EXPECT_EQ(effect.stored(0, GLOBAL), 0.3f);
    EXPECT_EQ(effect.stored(1, GLOBAL), 0.875f);  // other rows are not written
}

TEST(EffectParameters, IdMapFindsIdsAndLowerIndexWins) {
    // ID 7 appears at index 0 and again at index 2, so the lookup has a duplicate to settle.
    RecordingEffect effect(
        {{7, 1, 0, {}}, {fourCC('X', 'Y', 'Z', 'W'), 1, 0, {}}, {7, 1, 0, {}}, {-5, 1, 0, {}}}, 1,
        0);
    EXPECT_EQ(effect.getParameterIndexFromID(7), 0);
    EXPECT_EQ(effect.getParameterIndexFromID(fourCC('X', 'Y', 'Z', 'W')), 1);
    EXPECT_EQ(effect.getParameterIndexFromID(-5), 3);
    // 2 is a valid index here but no parameter's ID, so the lookup must not fall back on indices.
    EXPECT_EQ(effect.getParameterIndexFromID(2), -1);
    EXPECT_EQ(effect.getParameterIndexFromID(0), -1);
}

// Without overrides a parameter's ID is its index, its step count is 1 and text input is ignored:
// typing 0.9 still answers the current 0.4.
TEST(EffectParameters, BaseHooksGiveNeutralAnswers) {
    QNEffect effect(2, 0, 1, 3, 0, 0);
    effect.init();
    EXPECT_EQ(effect.getParameterID(2), 2);
    EXPECT_EQ(effect.getParameterIndexFromID(2), 2);
    EXPECT_EQ(effect.getParameterStepCount(0), 1);
    EXPECT_EQ(effect.getParameterFlags(0), 0);
    EXPECT_EQ(effect.getParameterDefault(0), 0.0f);
    EXPECT_EQ(effect.getParameterLayout(0, 1, nullptr), 0);
    effect.setParameter(1, 0.4f, false, false);
    char typed[] = "0.9";
    EXPECT_EQ(effect.getParameterFromString(1, typed), 0.4f);
}

struct HandleCase {
    int32_t code;
    bool answer;
    int32_t update;  // expected update code, or -1 for none
};

class HandleCallbackCases : public ::testing::TestWithParam<HandleCase> {};

// The call passes index 2 and value 0.5, but handling a code must neither store that value nor
// move the counter, so parameter 2 keeps its default 0.125. Undo is enabled so that the point
// recorded by a begin-edit can be seen.
TEST_P(HandleCallbackCases, AnswersAndActsPerCode) {
    const HandleCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    effect.updates.clear();
    const int32_t counter = effect.getUpdateCounter();
    EXPECT_EQ(effect.handleCallback(c.code, 2, 0.5f, nullptr, 0), c.answer);
    if (c.update < 0) {
        EXPECT_EQ(effect.updates.count, 0u);
    } else {
        EXPECT_EQ(effect.updates.list(), (std::vector<Event>{{c.update, 2, 0.0f}}));
    }
    EXPECT_EQ(effect.undoPoints(), c.code == CALLBACK_BEGIN_EDIT ? 1 : 0);
    EXPECT_EQ(effect.getUpdateCounter(), counter);
    EXPECT_EQ(effect.getParameter(2), 0.125f);
}

INSTANTIATE_TEST_SUITE_P(EffectCodes, HandleCallbackCases,
                         ::testing::Values(HandleCase{CALLBACK_AUTOMATE, false, -1},
                                           HandleCase{CALLBACK_BEGIN_EDIT, true, -1},
                                           HandleCase{CALLBACK_END_EDIT, true, -1},
                                           HandleCase{CALLBACK_PARAMETER_CHANGED, false, -1},
                                           HandleCase{CALLBACK_TOUCH, true, UPDATE_TOUCH},
                                           HandleCase{CALLBACK_RELEASE, true, UPDATE_RELEASE},
                                           HandleCase{6, false, -1},
                                           HandleCase{CALLBACK_RESIZE, false, -1},
                                           HandleCase{CALLBACK_CONTEXT_CLICK, false, -1},
                                           HandleCase{CALLBACK_IDLE, false, -1},
                                           HandleCase{-1, false, -1}, HandleCase{10, false, -1}));

TEST(EffectCallback, SendWithoutCallbackAnswersFalse) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    EXPECT_FALSE(effect.sendCallback(CALLBACK_IDLE, 0, 0.0f, nullptr, 0));
}

TEST(EffectCallback, SendPassesEverythingAndReturnsTheAnswer) {
    // The starting values differ from what is sent, so an argument that is not passed on shows up.
    struct Seen {
        void* data = nullptr;
        int32_t code = -1, index = -1, dataSize = -1;
        float value = 0.0f;
        void* payload = nullptr;
    } seen;
    // The lambda captures nothing, which lets it convert to a plain function pointer. Its state
    // reaches it through the data pointer.
    auto function = [](void* data, int32_t code, int32_t index, float value, void* payload,
                       int32_t dataSize) {
        Seen* s = static_cast<Seen*>(data);
        *s = Seen{data, code, index, dataSize, value, payload};
        return code == CALLBACK_RESIZE;
    };
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setCallback(&seen, function);
    int payload = 0;
    EXPECT_TRUE(effect.sendCallback(CALLBACK_RESIZE, 3, 0.25f, &payload, 4));
    EXPECT_EQ(seen.data, &seen);
    EXPECT_EQ(seen.code, CALLBACK_RESIZE);
    EXPECT_EQ(seen.index, 3);
    EXPECT_EQ(seen.value, 0.25f);
    EXPECT_EQ(seen.payload, &payload);
    EXPECT_EQ(seen.dataSize, 4);
    // This send overwrites seen, so it has to come after the field checks.
    EXPECT_FALSE(effect.sendCallback(CALLBACK_IDLE, 0, 0.0f, nullptr, 0));
}

// A scripted 60 Hz tick counter for the edit-grouping clock.
uint32_t scriptedTicks = 0;
uint32_t readScriptedTicks() {
    return scriptedTicks;
}

class EffectScriptedClock : public ::testing::Test {
protected:
    void SetUp() override { qn_setTickSource(readScriptedTicks); }
    // The tick source is shared by the whole process, so it must be released here or later tests
    // would read scripted time.
    void TearDown() override { qn_setTickSource(nullptr); }
    // Whole ticks only: 1001 ms gives 60 ticks and reads back as 1000 ms. Multiples of 50 ms
    // convert exactly, so use those for new rows. The product stays within 32 bits up to 71582788
    // ms.
    static void atMilliseconds(uint32_t ms) { scriptedTicks = ms * 60u / 1000u; }
};

TEST_F(EffectScriptedClock, TicksAreMillisecondsWithWrappedProduct) {
    // The expected time is ticks * 1000, cut to 32 bits, divided by 60: 54 ticks give 54000 / 60 =
    // 900. The largest tick count equals -1 modulo 2^32, so its product is -1000, as the last row
    // spells out.
    struct {
        uint32_t ticks;
        uint32_t ms;
    } cases[] = {{0, 0},
                 {60, 1000},
                 {54, 900},
                 {3600, 60000},
                 // 4294968 * 1000 passes 2^32 by 704, so the clock restarts near 0.
                 {4294967, 71582783},
                 {4294968, 11},
                 {0xFFFFFFFFu, (0u - 1000u) / 60u}};
    for (const auto& c : cases) {
        scriptedTicks = c.ticks;
        EXPECT_EQ(qn_ticks(), c.ms) << c.ticks;
    }
}

struct GroupCase {
    const char* name;
    std::vector<std::pair<int32_t, uint32_t>> edits;  // parameter, milliseconds
    int32_t undoPoints;
};

// The fixture already derives from Test, so it adds only the parameter interface. TestWithParam
// would bring in a second Test base.
class EditGroupingCases : public EffectScriptedClock,
                          public ::testing::WithParamInterface<GroupCase> {};

// Beginning an edit records the undo point, unless the edit continues the previous one.
TEST_P(EditGroupingCases, GroupsEditsIntoUndoPoints) {
    const GroupCase& c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    for (const auto& edit : c.edits) {
        atMilliseconds(edit.second);
        effect.beginEdit(edit.first);
        effect.endEdit(edit.first);
    }
    EXPECT_EQ(effect.undoPoints(), c.undoPoints);
}

// The pause is measured from the previous edit, not from the start of the group: 0, 900 and 1800
// ms stay one group. A pause of exactly 1000 ms still joins, 1100 ms does not. A stepped
// parameter, a change of parameter or a clock that runs backwards opens a new group. The names
// become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    EffectGestures, EditGroupingCases,
    ::testing::Values(GroupCase{"WithinASecond", {{0, 0}, {0, 900}, {0, 1800}}, 1},
                      GroupCase{"PausesOverASecond", {{0, 0}, {0, 1100}, {0, 2200}}, 3},
                      GroupCase{"SteppedAlwaysNew", {{1, 0}, {1, 0}, {1, 500}}, 3},
                      GroupCase{"OtherParameter", {{0, 0}, {2, 100}, {0, 200}}, 3},
                      GroupCase{"ExactlyOneSecond", {{0, 0}, {0, 1000}}, 1},
                      GroupCase{"ClockGoesBack", {{0, 5000}, {0, 4900}}, 2}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// Parameter 1 is stepped, so with undo enabled these two edits would make two points.
TEST_F(EffectScriptedClock, EditsWithoutUndoHistoryRecordNothing) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    atMilliseconds(0);
    effect.beginEdit(1);
    effect.beginEdit(1);
    EXPECT_EQ(effect.undoPoints(), 0);
}

}  // namespace
