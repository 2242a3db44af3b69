// SPDX-License-Identifier: ISC
// Key requests through the VST 2.4 base classes: the host passes the
// modifier bits as a float, taken toward zero; one that does not truncate to a
// byte leaves the key to the host and the editor is not asked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "AEffEditor.h"
#include "AudioEffectX.h"

namespace {

VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
    return 0;
}

// An editor that takes every key and remembers the last one.
class KeyEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;
    bool onKeyDown(VstKeyCode& code) override { return remember(code); }
    bool onKeyUp(VstKeyCode& code) override { return remember(code); }
    int calls = 0;
    VstKeyCode last{};

private:
    bool remember(const VstKeyCode& code) {
        ++calls;
        last = code;
        return true;
    }
};

class KeyEffect : public AudioEffectX {
public:
    KeyEffect() : AudioEffectX(silentHost, 1, 0) {
        keys = new KeyEditor(this);
        setEditor(keys);
    }
    void processReplacing(float**, float**, VstInt32) override {}
    KeyEditor* keys;
};

struct KeyRow {
    float opt;
    VstIntPtr answer;  // 1 taken by the editor, 0 left to the host
    int modifier;      // what the editor sees; -1 when it is not asked
};

void PrintTo(const KeyRow& row, std::ostream* out) {
    *out << "opt " << row.opt;
}

class Vst2Keys : public ::testing::TestWithParam<KeyRow> {};

TEST_P(Vst2Keys, ModifierFloatIsTakenOnlyInTheByteRange) {
    for (VstInt32 opcode : {effEditKeyDown, effEditKeyUp}) {
        KeyEffect effect;
        const VstIntPtr answer = effect.dispatcher(opcode, 'a', 0x0d, nullptr, GetParam().opt);
        const int seen = effect.keys->calls == 1 ? effect.keys->last.modifier : -1;
        EXPECT_EQ(std::make_pair(answer, seen),
                  std::make_pair(GetParam().answer, GetParam().modifier))
            << "opcode " << opcode;
    }
}

constexpr float INF = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Opt, Vst2Keys,
                         ::testing::Values(KeyRow{0.0f, 1, 0}, KeyRow{1.0f, 1, 1},
                                           KeyRow{15.0f, 1, 15}, KeyRow{2.75f, 1, 2},
                                           KeyRow{255.5f, 1, 255}, KeyRow{256.0f, 0, -1},
                                           KeyRow{300.0f, 0, -1}, KeyRow{-1.0f, 0, -1},
                                           KeyRow{-0.5f, 1, 0}, KeyRow{INF, 0, -1},
                                           KeyRow{-INF, 0, -1},
                                           KeyRow{std::numeric_limits<float>::quiet_NaN(), 0, -1}));

}  // namespace
