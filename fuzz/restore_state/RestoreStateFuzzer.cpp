// SPDX-License-Identifier: ISC
// Feeds arbitrary bytes to restoreState as a host's saved chunk would arrive,
// then checks that the effect still holds a sound state: every stored value in
// [0, 1], a valid bank, and a chunk that saves and restores to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QNEffect.h"

namespace {

// Three banks; IDs both inside and outside the index range; a stepped and a
// global parameter; undo, so restoring also runs beside a history.
class FuzzEffect : public QNEffect {
public:
    FuzzEffect() : QNEffect(2, 2, 3, 5, 0, 0) { init(); }
    ~FuzzEffect() override { deinit(); }
    int32_t getFlags() override { return EFFECT_UNDO; }
    int32_t getParameterID(int32_t index) override {
        static const int32_t ids[5] = {0x45514761, 1, 0x45513130, -77, 70000};
        return index >= 0 && index < 5 ? ids[index] : index;
    }
    int32_t getParameterStepCount(int32_t index) override { return index == 1 ? 3 : 1; }
    int32_t getParameterFlags(int32_t index) override { return index == 2 ? PARAMETER_GLOBAL : 0; }
    float getParameterDefaultFromBank(int32_t index, int32_t bank) override {
        return static_cast<float>((index + bank) % 4) / 4.0f;
    }
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEffect effect;
    // An exact-size copy so that any read past the end is caught.
    std::vector<uint8_t> chunk(data, data + size);
    const int32_t length = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
    effect.rememberState();
    const bool accepted = effect.restoreState(size == 0 ? nullptr : chunk.data(), length, true);
    check(accepted == (size >= 4));
    check(effect.getBank() >= 0 && effect.getBank() < effect.getBankCount());
    for (int32_t i = 0; i < effect.getParameterCount(); ++i) {
        const float value = effect.getParameter(i);
        check(value >= 0.0f && value <= 1.0f);
    }

    std::vector<uint8_t> saved(static_cast<size_t>(effect.getStateSize()));
    effect.saveState(saved.data());
    FuzzEffect copy;
    check(copy.restoreState(saved.data(), static_cast<int32_t>(saved.size()), false));
    std::vector<uint8_t> again(saved.size());
    copy.saveState(again.data());
    check(again == saved);

    effect.undoState(false);
    effect.redoState(false);
    std::vector<uint8_t> redone(saved.size());
    effect.saveState(redone.data());
    check(redone == saved);
    return 0;
}
