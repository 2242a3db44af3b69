// SPDX-License-Identifier: ISC
// The adapter in front of probe effects whose flags, channel configurations
// and layout differ, driven through the built modules' binary interface. The
// probe reports what it was asked through its state chunk and runs callback
// scripts handed to it as chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>

#include "ProbeEffect.h"
#include "QNEffect.h"
#include "VstTestHost.h"

namespace {

// Drives five probe modules through their binary interface and checks what the adapter makes of
// each effect's flags, channels, layout and callbacks. Commands travel in as a script through
// effSetChunk and their answers come back in the same memory, while the probe's own record of
// events comes out through effGetChunk. What the adapter passed on to the host is read from
// host.calls, so a test can compare both sides of one request. The probe's record and the host's
// list both grow until cleared, so tests that count entries first clear what earlier steps left.
probe::State stateOf(Instance& plugin) {
    std::vector<uint8_t> bytes = plugin.chunk();
    probe::State state;
    // A function that returns a value cannot use ASSERT, so a wrong size is only reported here.
    // The zeroed state and the smaller of the two sizes below then keep the copy inside both
    // buffers, and the caller gets zeros for whatever was not delivered.
    EXPECT_EQ(bytes.size(), sizeof state);
    std::memset(&state, 0, sizeof state);
    std::memcpy(&state, bytes.data(), std::min(bytes.size(), sizeof state));
    return state;
}

// Sends the steps as one chunk and returns them with the answers filled in. The probe writes into
// the very script handed over, so the result is read from script.steps after the dispatch, not
// from the steps passed in. The list must not be longer than script.steps can hold, as the copy
// does not check it.
std::vector<probe::Step> run(Instance& plugin, std::vector<probe::Step> steps) {
    probe::Script script;
    std::memset(&script, 0, sizeof script);
    std::memcpy(script.tag, "SCRP", 4);
    script.stepCount = static_cast<int32_t>(steps.size());
    std::copy(steps.begin(), steps.end(), script.steps);
    EXPECT_EQ(plugin.dispatch(effSetChunk, 0, sizeof script, &script), 1);
    return std::vector<probe::Step>(script.steps, script.steps + steps.size());
}

// Builds a step that makes the effect call back into the adapter with this code, index and value.
// The answer starts at -1, which no test here expects, so a step that never ran cannot pass for
// one answered 0 or 1.
probe::Step send(int32_t code, int32_t index, float value = 0.0f) {
    return probe::Step{probe::COMMAND_SEND_CALLBACK, code, index, value, -1};
}

// Builds a step for the probe itself rather than a callback. The code field carries the command's
// argument, such as the flag word or the category bits, and stays 0 for commands without one.
probe::Step command(int32_t which, int32_t code = 0) {
    return probe::Step{which, code, 0, 0, 0};
}

// One probe module and what it should look like from both sides. numInputs and numOutputs are what
// the host reads in the AEffect record; workingInputs and workingOutputs are what the effect says
// it runs with. The two can differ: "doubled" shows 4 inputs and works with 2, "cross" shows 2 and
// works with 1. The name also becomes the suffix of the test's name, so it has to be unique and
// made of letters and digits.
struct Configuration {
    const char* name;
    const char* path;
    VstInt32 numInputs, numOutputs;
    bool canMono, doublePrecision;
    int32_t workingInputs, workingOutputs;
};

const Configuration CONFIGURATIONS[] = {
    {"std", PROBE_STD, 2, 2, true, true, 2, 2},
    {"doubled", PROBE_DOUBLED, 4, 2, false, false, 2, 2},
    {"cross", PROBE_CROSS, 2, 2, false, false, 1, 2},
    {"only21", PROBE_ONLY21, 2, 1, false, false, 2, 1},
    {"none", PROBE_NONE, 0, 0, false, false, 0, 0},
};

// Without this GoogleTest would print a failing parameter as raw bytes, pointers included.
void PrintTo(const Configuration& c, std::ostream* os) {
    *os << c.name;
}

class VstProbeConfiguration : public ::testing::TestWithParam<Configuration> {};

TEST_P(VstProbeConfiguration, ChoosesChannelsAndFlagsAtConstruction) {
    const Configuration& c = GetParam();
    VstModule module(c.path);
    TestHost host;
    Instance plugin(host, module.entry());
    ASSERT_NE(plugin.effect, nullptr);
    EXPECT_EQ(plugin.effect->numInputs, c.numInputs);
    EXPECT_EQ(plugin.effect->numOutputs, c.numOutputs);
    EXPECT_EQ((plugin.effect->flags & effFlagsCanMono) != 0, c.canMono);
    EXPECT_EQ((plugin.effect->flags & effFlagsCanDoubleReplacing) != 0, c.doublePrecision);
    EXPECT_EQ(plugin.effect->flags & effFlagsHasEditor, 0);
    EXPECT_NE(plugin.effect->flags & effFlagsProgramChunks, 0);
    EXPECT_NE(plugin.effect->flags & effFlagsCanReplacing, 0);
    EXPECT_EQ(plugin.effect->numParams, probe::PARAMETERS);
    EXPECT_EQ(plugin.effect->initialDelay, 3);
    // The record above is what the adapter announces; the probe's chunk tells which configuration
    // the effect was really given.
    probe::State state = stateOf(plugin);
    EXPECT_EQ(state.inputs, c.workingInputs);
    EXPECT_EQ(state.outputs, c.workingOutputs);
    // The version query is the only call creation makes to the host.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].opcode, audioMasterVersion);
}

TEST_P(VstProbeConfiguration, ProcessesOnlyWithAWorkingConfiguration) {
    const Configuration& c = GetParam();
    VstModule module(c.path);
    TestHost host;
    Instance plugin(host, module.entry());
    // Processing is only expected after a resume, and creating the instance does not resume it.
    plugin.restart();
    // Four channels cover the widest probe, the 4 inputs of "doubled", and leave spare outputs
    // that show whether the adapter writes beyond its working channels.
    Block<float> block(4, 16);
    for (auto& channel : block.in)
        for (int i = 0; i < 16; ++i) channel[i] = static_cast<float>(i);
    process(plugin.effect, block, 16);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 16; ++i) {
            // The probe doubles its input, and every input carries the same ramp, so it does not
            // matter which input feeds an output. At frame 5 a working output holds 10, the others
            // still hold the sentinel -7.25. For "none" all four channels must stay untouched.
            float expected = ch < c.workingOutputs ? 2.0f * i : Block<float>::SENTINEL;
            ASSERT_EQ(block.out[ch][i], expected) << c.name << " " << ch << " " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(Vst, VstProbeConfiguration, ::testing::ValuesIn(CONFIGURATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VstProbeIdentity, EveryProbeIsAPlugInOfItsOwn) {
    // Each module says who it is from its own effect's identity: not the
    // filter's, and no two probes alike, so hosts keep them apart.
    std::set<VstInt32> ids;
    for (const Configuration& c : CONFIGURATIONS) {
        VstModule module(c.path);
        TestHost host;
        Instance plugin(host, module.entry());
        ASSERT_NE(plugin.effect, nullptr) << c.name;
        EXPECT_EQ(plugin.text(effGetEffectName, 0, 32), probe::NAME) << c.name;
        EXPECT_EQ(plugin.text(effGetVendorString, 0, 64), probe::VENDOR) << c.name;
        EXPECT_EQ(plugin.text(effGetProductString, 0, 64), probe::PRODUCT) << c.name;
        EXPECT_EQ(plugin.dispatch(effGetVendorVersion), probe::VERSION) << c.name;
        EXPECT_NE(plugin.effect->uniqueID, 0x687A716B) << c.name;  // the filter's 'hzqk'
        ids.insert(plugin.effect->uniqueID);
    }
    // A set keeps equal IDs once, so two probes sharing an ID would leave fewer entries than there
    // are configurations.
    EXPECT_EQ(ids.size(), std::size(CONFIGURATIONS));
}

// One "std" probe with empty records for each test. The members are declared in the order they
// depend on each other: plugin is built from host and module, and is destroyed first, while both
// still exist to serve its closing.
class VstProbe : public ::testing::Test {
protected:
    VstModule module{PROBE_STD};
    TestHost host;
    Instance plugin{host, module.entry()};

    void SetUp() override {
        ASSERT_NE(plugin.effect, nullptr);
        // Creation may already have left events in the probe and leaves the version query in
        // host.calls. Both go, so that the tests can count from zero.
        run(plugin, {command(probe::COMMAND_CLEAR_EVENTS)});
        host.calls.clear();
    }
};

TEST_F(VstProbe, HostParameterChangesReachTheEffectAsFromTheHost) {
    plugin.set(0, 0.25f);
    probe::State state = stateOf(plugin);
    ASSERT_EQ(state.eventCount, 1);
    EXPECT_EQ(state.events[0].kind, probe::EVENT_SET_PARAMETER);
    EXPECT_EQ(state.events[0].index, 0);
    EXPECT_EQ(state.events[0].value, 0.25f);
    EXPECT_EQ(state.events[0].extra, 1);  // notify false, fromHost true
    EXPECT_TRUE(host.calls.empty());
}

// Parameter 1 has two steps, so the effect stores a sent 0.3 as 0.0 and a sent 0.7 as 1.0. The
// host is told 0.3 or 0.7 all the same, not the stored value. The effect receives the change
// marked as if the host had made it, just as with a direct setParameter.
TEST_F(VstProbe, AutomateSetsTheEffectAndTellsTheHostTheValueAsSent) {
    struct Case {
        int32_t index;
        float value;
        float stored;
    } cases[] = {{0, 0.25f, 0.25f}, {1, 0.3f, 0.0f}, {1, 0.7f, 1.0f}};
    for (const auto& c : cases) {
        host.calls.clear();
        run(plugin, {command(probe::COMMAND_CLEAR_EVENTS)});
        auto answers = run(plugin, {send(CALLBACK_AUTOMATE, c.index, c.value)});
        EXPECT_EQ(answers[0].answer, 1);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].opcode, audioMasterAutomate);
        EXPECT_EQ(host.calls[0].index, c.index);
        EXPECT_EQ(host.calls[0].opt, c.value);
        EXPECT_EQ(plugin.get(c.index), c.stored);
        probe::State state = stateOf(plugin);
        ASSERT_EQ(state.eventCount, 1);
        EXPECT_EQ(state.events[0].kind, probe::EVENT_SET_PARAMETER);
        EXPECT_EQ(state.events[0].extra, 1);
    }
}

TEST_F(VstProbe, EditCodesForIndicesOutOfRangeAreIgnored) {
    for (int32_t code : {CALLBACK_AUTOMATE, CALLBACK_BEGIN_EDIT, CALLBACK_END_EDIT}) {
        // One past the last parameter, one below the first, and the largest index. The effect
        // still gets answer 1, so it cannot tell from the answer that the edit was dropped; the
        // empty lists after the loops show it for all nine combinations.
        for (int32_t index : {probe::PARAMETERS, -1, std::numeric_limits<int32_t>::max()}) {
            auto answers = run(plugin, {send(code, index, 0.5f)});
            EXPECT_EQ(answers[0].answer, 1) << code << " " << index;
        }
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(stateOf(plugin).eventCount, 0);
}

TEST_F(VstProbe, TheEffectsEditBracketEnclosesTheHosts) {
    // At each host call, note how far the effect's record has got.
    std::vector<std::pair<VstInt32, int32_t>> seen;
    // The hook reads the probe's chunk while the plug-in is still inside the effSetChunk that runs
    // the script, so the adapter and the probe have to allow this nested request. With no event
    // recorded yet it notes 0 instead of reading in front of the array.
    host.onCall = [&](const HostCall& call) {
        probe::State state = stateOf(plugin);
        seen.push_back(
            {call.opcode, state.eventCount > 0 ? state.events[state.eventCount - 1].kind : 0});
    };
    auto answers = run(plugin, {send(CALLBACK_BEGIN_EDIT, 1), send(CALLBACK_END_EDIT, 1)});
    // The hook refers to the local list seen, while the plug-in outlives this test body and may
    // call the host when it closes.
    host.onCall = nullptr;
    EXPECT_EQ(answers[0].answer, 1);
    EXPECT_EQ(answers[1].answer, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, audioMasterBeginEdit);
    EXPECT_EQ(seen[0].second, probe::EVENT_BEGIN_EDIT);  // the effect was told first
    EXPECT_EQ(seen[1].first, audioMasterEndEdit);
    EXPECT_EQ(seen[1].second, probe::EVENT_BEGIN_EDIT);  // ... and is told last
    probe::State state = stateOf(plugin);
    ASSERT_EQ(state.eventCount, 2);
    EXPECT_EQ(state.events[1].kind, probe::EVENT_END_EDIT);
    EXPECT_EQ(state.events[1].index, 1);
    EXPECT_EQ(host.calls[0].index, 1);
    EXPECT_EQ(host.calls[1].index, 1);
}

TEST_F(VstProbe, IdleAsksTheHostOnceAndAnswersNo) {
    auto answers = run(plugin, {send(CALLBACK_IDLE, 0)});
    EXPECT_EQ(answers[0].answer, 0);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].opcode, audioMasterIdle);
    EXPECT_EQ(stateOf(plugin).eventCount, 0);
}

// Each code is first recorded as EVENT_HANDLE_CALLBACK, with the code in index and the sent index
// 2 in extra. Touch and release then add an event of their own, making two; the other codes, known
// or not, leave just the one and answer 0.
TEST_F(VstProbe, OtherCodesGoBackToTheEffect) {
    struct Case {
        int32_t code;
        int32_t answer;
        int32_t event;  // what the effect's own handling records beyond the code
    } cases[] = {
        {CALLBACK_PARAMETER_CHANGED, 0, 0},
        {CALLBACK_TOUCH, 1, probe::EVENT_TOUCH},
        {CALLBACK_RELEASE, 1, probe::EVENT_RELEASE},
        {6, 0, 0},
        {CALLBACK_RESIZE, 0, 0},
        {CALLBACK_CONTEXT_CLICK, 0, 0},
        {42, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        run(plugin, {command(probe::COMMAND_CLEAR_EVENTS)});
        auto answers = run(plugin, {send(c.code, 2, 0.5f)});
        EXPECT_EQ(answers[0].answer, c.answer) << c.code;
        probe::State state = stateOf(plugin);
        ASSERT_GE(state.eventCount, 1) << c.code;
        EXPECT_EQ(state.events[0].kind, probe::EVENT_HANDLE_CALLBACK);
        EXPECT_EQ(state.events[0].index, c.code);
        EXPECT_EQ(state.events[0].extra, 2);
        EXPECT_EQ(state.eventCount, c.event != 0 ? 2 : 1) << c.code;
        if (c.event != 0) {
            EXPECT_EQ(state.events[1].kind, c.event);
        }
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(VstProbe, BypassFollowsTheEffectsFlag) {
    std::string bypass = "bypass";
    EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, &bypass[0]), 1);
    EXPECT_EQ(plugin.dispatch(effSetBypass, 0, 1), 1);
    // The flag is changed on the live instance: the adapter has to ask for it at each request, not
    // keep what it saw at construction. The answer to effCanDo then turns from 1 to -1, a plain no
    // rather than 0 for unknown.
    run(plugin, {command(probe::COMMAND_SET_FLAGS, EFFECT_NO_BYPASS)});
    EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, &bypass[0]), -1);
    EXPECT_EQ(plugin.dispatch(effSetBypass, 0, 1), 0);
}

// Where several bits are set, the lowest one that has a host category wins. 0x2208 holds 0x2000,
// 0x200 and 0x08 and gives room effects; 0x3800 holds 0x2000, 0x1000 and 0x800 and gives analysis.
// Bits without a counterpart, such as 0x01 and 0x4000, fall back to the plain effect category.
TEST_F(VstProbe, CategoryBitsMapToTheFirstMatchingHostCategory) {
    struct Case {
        int32_t bits;
        VstIntPtr category;
    } cases[] = {
        {0x00, kPlugCategEffect},    {0x01, kPlugCategEffect},        {0x08, kPlugCategRoomFx},
        {0x20, kPlugCategRoomFx},    {0x200, kPlugCategSpacializer},  {0x400, kPlugCategGenerator},
        {0x800, kPlugCategAnalysis}, {0x1000, kPlugCategRestoration}, {0x2000, kPlugCategMastering},
        {0x2208, kPlugCategRoomFx},  {0x2400, kPlugCategGenerator},   {0x3800, kPlugCategAnalysis},
        {0x4000, kPlugCategEffect},
    };
    for (const auto& c : cases) {
        run(plugin, {command(probe::COMMAND_SET_CATEGORIES, c.bits)});
        EXPECT_EQ(plugin.dispatch(effGetPlugCategory), c.category) << std::hex << c.bits;
    }
}

// The place in the layout is the display index: parameter 2 comes first with 0, parameter 0 second
// with 1. Parameter 1 also reports 0, so only the missing kVstParameterSupportsDisplayIndex flag
// tells "no place" from "first place".
TEST_F(VstProbe, PropertiesHonourStepsFlagsAndAShortLayout) {
    // The layout is {2, 0}: parameter 1 has no place in it.
    struct Case {
        VstInt32 index;
        VstInt32 flags;
        VstInt16 displayIndex;
        const char* label;
        const char* shortLabel;
    } cases[] = {
        {0, kVstParameterSupportsDisplayIndex, 1, "Probe Zero", "P0"},
        {1, 0, 0, "Probe One", "P1"},  // two steps, but marked as no switch
        {2, kVstParameterSupportsDisplayIndex | kVstParameterIsSwitch, 0, "Probe Two", "P2"},
    };
    for (const auto& c : cases) {
        VstParameterProperties p;
        ASSERT_EQ(plugin.dispatch(effGetParameterProperties, c.index, 0, &p), 1);
        EXPECT_EQ(p.flags, c.flags) << c.index;
        EXPECT_EQ(p.displayIndex, c.displayIndex) << c.index;
        EXPECT_STREQ(p.label, c.label);
        EXPECT_STREQ(p.shortLabel, c.shortLabel);
    }
    // The pointer is valid memory, so the refusal can only come from the index, one past the last
    // parameter.
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, 3, 0, &cases), 0);
}

TEST_F(VstProbe, NotAutomatableParameterIsReported) {
    EXPECT_EQ(plugin.dispatch(effCanBeAutomated, 0), 1);
    EXPECT_EQ(plugin.dispatch(effCanBeAutomated, 1), 1);
    EXPECT_EQ(plugin.dispatch(effCanBeAutomated, 2), 0);
}

// Unlike the short layout, which still places the parameters it names, one with too many entries
// is dropped as a whole.
TEST(VstProbeLayout, ALayoutLongerThanTheParametersGivesNoDisplayIndex) {
    VstModule module(PROBE_CROSS);  // layout of five entries for three parameters
    TestHost host;
    Instance plugin(host, module.entry());
    for (VstInt32 index = 0; index < probe::PARAMETERS; ++index) {
        VstParameterProperties p;
        ASSERT_EQ(plugin.dispatch(effGetParameterProperties, index, 0, &p), 1);
        EXPECT_EQ(p.flags & kVstParameterSupportsDisplayIndex, 0) << index;
        EXPECT_EQ(p.displayIndex, 0);
    }
}

// This probe announces 4 inputs for an effect that works with 2. A request for 4 is halved to 2
// and accepted, 2 is taken as it is, and 6 is refused, as half of it is still above 2. A refused
// request must leave the working configuration alone, so the probe reports 2 inputs after every
// row.
TEST(VstProbeDoubledInputs, InputArrangementsAboveTheMaximumAreHalved) {
    VstModule module(PROBE_DOUBLED);
    TestHost host;
    Instance plugin(host, module.entry());
    struct Case {
        VstInt32 inputs, outputs;
        VstIntPtr answer;
        int32_t workingInputs;
    } cases[] = {
        {4, 2, 1, 2}, {3, 2, 0, 2}, {2, 2, 1, 2}, {6, 2, 0, 2}, {1, 1, 0, 2}, {-4, 2, 0, 2},
    };
    for (const auto& c : cases) {
        VstSpeakerArrangement in, out;
        std::memset(&in, 0, sizeof in);
        std::memset(&out, 0, sizeof out);
        in.numChannels = c.inputs;
        out.numChannels = c.outputs;
        EXPECT_EQ(
            plugin.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
            c.answer)
            << c.inputs;
        EXPECT_EQ(stateOf(plugin).inputs, c.workingInputs) << c.inputs;
    }
}

}  // namespace
