// SPDX-License-Identifier: ISC
// Parameter, state and undo operations must not allocate: they run from host
// threads that may be realtime. A replaced global operator new counts every
// allocation made while counting is switched on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "RecordingEffect.h"

namespace {
bool counting = false;
size_t allocations = 0;
}  // namespace

// GCC flags free() of memory from operator new although both are replaced here
// and pair malloc with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
    if (counting) ++allocations;
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}

namespace {

class CountAllocations {
public:
    CountAllocations() {
        allocations = 0;
        counting = true;
    }
    ~CountAllocations() { counting = false; }
    size_t count() const { return allocations; }
};

TEST(EffectNoAllocation, CounterSeesAnAllocation) {
    // Guards the test itself: the replaced operator new is really in use.
    size_t seen;
    {
        CountAllocations counter;
        // A call of the allocation function itself: clang may leave out the
        // allocation of a new-expression whose object it can see through.
        void* probe = ::operator new(sizeof(int));
        seen = counter.count();
        ::operator delete(probe);
    }
    EXPECT_EQ(seen, 1u);
}

TEST(EffectNoAllocation, ParameterStateAndUndoOperationsAllocateNothing) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    std::vector<uint8_t> chunk(static_cast<size_t>(effect.getStateSize()));
    ChunkBuilder byId;
    byId.header(24 + 2 * 16, 2, 3, 1)
        .entry(fourCC('B', 'B', 'B', 'B'), {0.5f, 0.5f, 0.5f})
        .entry(123456789, {0.5f, 0.5f, 0.5f});
    std::vector<uint8_t> untagged(4 + 3 * 4 * 4, 0);
    char text[64];

    size_t seen;
    {
        CountAllocations counter;
        for (int32_t i = -1; i <= 4; ++i) {
            effect.setParameter(i, 0.3f, true, true);
            effect.setParameter(i, 0.7f, false, false);
            effect.updateParameter(i);
            (void)effect.getParameter(i);
            (void)effect.getParameterIndexFromID(effect.getParameterID(i));
            effect.beginEdit(i);
            effect.endEdit(i);
            effect.getParameterValueUnitString(i, text, 63);
        }
        effect.saveState(chunk.data());
        effect.restoreState(chunk.data(), static_cast<int32_t>(chunk.size()), true);
        effect.restoreState(byId.bytes.data(), static_cast<int32_t>(byId.bytes.size()), true);
        effect.restoreState(untagged.data(), static_cast<int32_t>(untagged.size()), true);
        for (int k = 0; k < 40; ++k) effect.rememberState();
        effect.undoState(true);
        effect.undoState(true);
        effect.redoState(true);
        effect.setBank(2, true);
        effect.copyBank();
        effect.pasteBank(true);
        effect.resetBank(true);
        seen = counter.count();
    }
    EXPECT_EQ(seen, 0u);
    EXPECT_GT(recorder.calls.count, 0u);
    EXPECT_EQ(effect.undone(), 0);  // the paste after the undos discarded the redo
}

}  // namespace
