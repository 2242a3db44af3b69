// SPDX-License-Identifier: ISC
// The callback codes of the effect and its editor, and the order of the edit
// brackets: the effect's bracket encloses the host's.
#include <gtest/gtest.h>

#include "CoreTestEffect.h"

namespace {

using Calls = std::vector<std::string>;

// Each case sends one code through the effect and compares both the answer and the whole list of
// calls. The test effect has three parameters, so indexes 3 and -1 lie outside; they still answer
// true, yet neither effect nor host hears of them.
TEST(PluginCallback, CodesReachTheEffectAndTheHostInOrder) {
    struct Case {
        const char* name;
        int32_t code;
        int32_t index;
        float value;
        bool answer;
        // Effect and host write to one list, so the order between the two sides is checked too.
        Calls calls;
    } cases[] = {
        {"automate",
         CALLBACK_AUTOMATE,
         1,
         0.25f,
         true,
         {"setParameter 1 0.250000 fromHost", "host automated 1 0.250000"}},
        {"automate out of range", CALLBACK_AUTOMATE, 3, 0.25f, true, {}},
        {"automate negative", CALLBACK_AUTOMATE, -1, 0.25f, true, {}},
        {"begin edit",
         CALLBACK_BEGIN_EDIT,
         2,
         0.0f,
         true,
         {"effect beginEdit 2", "host beginEdit 2"}},
        {"end edit", CALLBACK_END_EDIT, 2, 0.0f, true, {"host endEdit 2", "effect endEdit 2"}},
        {"begin edit out of range", CALLBACK_BEGIN_EDIT, 3, 0.0f, true, {}},
        {"end edit out of range", CALLBACK_END_EDIT, -1, 0.0f, true, {}},
        {"idle", CALLBACK_IDLE, 0, 0.0f, false, {"host idle"}},
        {"touch", CALLBACK_TOUCH, 0, 0.0f, true, {"effect handleCallback 4"}},
        {"resize", CALLBACK_RESIZE, 0, 0.0f, false, {"effect handleCallback 7"}},
        {"parameter changed",
         CALLBACK_PARAMETER_CHANGED,
         0,
         0.0f,
         false,
         {"effect handleCallback 3"}},
    };
    for (const auto& c : cases) {
        // A new plug-in for each case: its constructor clears what setup recorded, leaving this
        // case's calls alone in the list.
        CorePlugin core;
        // The effect's own callback is the core's.
        bool answer = core.effect->sendCallback(c.code, c.index, c.value, nullptr, 0);
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(core.effect->calls, c.calls) << c.name;
    }
}

TEST(PluginCallback, EditBracketsAnswerTheHostsAnswer) {
    for (bool hostAnswer : {true, false}) {
        CoreTestEffect* effect = new CoreTestEffect();
        // Declared before the plug-in, so the host outlives the plug-in that points at it.
        RecordingHost host(effect->calls, hostAnswer);
        QNPlugin plugin(std::unique_ptr<QNEffect>(effect), testIdentity(), &host);
        effect->calls.clear();
        EXPECT_EQ(plugin.beginEdit(0), hostAnswer);
        EXPECT_EQ(plugin.endEdit(0), hostAnswer);
        // The same list for both answers: a host that refuses the begin still gets the end, and
        // the effect hears both.
        EXPECT_EQ(effect->calls, Calls({"effect beginEdit 0", "host beginEdit 0", "host endEdit 0",
                                        "effect endEdit 0"}));
    }
}

TEST(PluginCallback, WithoutAHostOnlyTheEffectHears) {
    CoreTestEffect* effect = new CoreTestEffect();
    QNPlugin plugin(std::unique_ptr<QNEffect>(effect), testIdentity());
    effect->calls.clear();
    // Automating answers true with no host, whereas the edit brackets below answer false although
    // the effect records them.
    EXPECT_TRUE(effect->sendCallback(CALLBACK_AUTOMATE, 0, 0.5f, nullptr, 0));
    EXPECT_FALSE(plugin.beginEdit(0));
    EXPECT_FALSE(plugin.endEdit(0));
    EXPECT_FALSE(effect->sendCallback(CALLBACK_IDLE, 0, 0.0f, nullptr, 0));
    EXPECT_EQ(effect->calls, Calls({"setParameter 0 0.500000 fromHost", "effect beginEdit 0",
                                    "effect endEdit 0"}));
}

TEST(PluginCallback, NullUserDataAnswersNo) {
    // The same code and index answer true when sent through an effect, so the refusal comes from
    // the null user data.
    EXPECT_FALSE(QNPluginCallback(nullptr, CALLBACK_AUTOMATE, 0, 0.5f, nullptr, 0));
}

TEST(PluginParameters, HostChangesSendNothingBack) {
    CorePlugin core;
    core.plugin.setParameter(0, 0.75f);
    EXPECT_EQ(core.plugin.getParameter(0), 0.75f);
    // The host is attached and writes to this list, so a value sent back would show as a "host
    // automated" entry.
    EXPECT_EQ(core.effect->calls, Calls({"setParameter 0 0.750000 fromHost"}));
}

}  // namespace
