// SPDX-License-Identifier: ISC
// The undo ring: up to 32 whole-state chunks plus a scratch slot, in one
// buffer allocated at the first init, so no undo step allocates.
#include <cstring>

#include "QNEffect.h"

uint8_t* QNEffect::historySlot(int32_t slot) {
    return stateHistory.get() + static_cast<size_t>(slot) * static_cast<size_t>(stateSize);
}

void QNEffect::rememberState() {
    if (!stateHistory) return;
    if (undoDepth > 0) {
        // A new step after undoing discards the undone states.
        historyPosition = (historyPosition + HISTORY_SLOTS - undoDepth) % HISTORY_SLOTS;
        historyCount = historyCount - undoDepth;
        undoDepth = 0;
    }
    saveState(historySlot(historyPosition));
    historyPosition = (historyPosition + 1) % HISTORY_SLOTS;
    if (historyCount < HISTORY_SLOTS) historyCount = historyCount + 1;
}

// Swaps the current state with ring slot s through the scratch slot, so that
// slot s then holds what the opposite operation brings back.
void QNEffect::swapWithHistorySlot(int32_t slot, bool notify) {
    uint8_t* scratch = historySlot(HISTORY_SLOTS);
    saveState(scratch);
    restoreState(historySlot(slot), stateSize, notify);
    std::memcpy(historySlot(slot), scratch, static_cast<size_t>(stateSize));
}

void QNEffect::undoState(bool notify) {
    if (!stateHistory || historyCount == 0 || undoDepth >= historyCount) return;
    undoDepth = undoDepth + 1;
    swapWithHistorySlot((historyPosition + HISTORY_SLOTS - undoDepth) % HISTORY_SLOTS, notify);
}

void QNEffect::redoState(bool notify) {
    if (!stateHistory || historyCount == 0 || undoDepth == 0) return;
    swapWithHistorySlot((historyPosition + HISTORY_SLOTS - undoDepth) % HISTORY_SLOTS, notify);
    undoDepth = undoDepth - 1;
}
