// SPDX-License-Identifier: ISC
// Parameter banks: selection, copy, paste and reset to defaults.
#include "QNEffect.h"

// Switches between banks and moves a bank's values through the clipboard row. Paste and reset go
// through setParameter, so stepped values snap and the effect and editor learn of each change.
// Both pass over global parameters, which are kept in row 0 for all banks.
int32_t QNEffect::getBankCount() {
    return bankCount;
}

int32_t QNEffect::getBank() {
    return bankInUse();
}

void QNEffect::setBank(int32_t bank, bool notify) {
    if (bank < 0 || bank >= bankCount || !initialized) return;
    selectBank(bank);
    for (int32_t i = 0; i < parameterCount; ++i) {
        // Reaches the effect only where the value differs from the last one applied, whereas the
        // callback below reports each parameter.
        updateParameter(i);
        if (notify) sendCallback(CALLBACK_PARAMETER_CHANGED, i, getParameter(i), nullptr, 0);
    }
    updateEditor();
}

void QNEffect::copyBank() {
    for (int32_t i = 0; i < parameterCount; ++i) {
        setTableValue(clipboardRow(), i, tableValue(bankInUse(), i));
    }
    bankCopied = true;
}

void QNEffect::pasteBank(bool notify) {
    if (!bankCopied) return;
    rememberState();
    for (int32_t i = 0; i < parameterCount; ++i) {
        if ((getParameterFlags(i) & PARAMETER_GLOBAL) != 0) continue;
        setParameter(i, tableValue(clipboardRow(), i), notify, false);
    }
}

void QNEffect::resetBank(bool notify) {
    for (int32_t i = 0; i < parameterCount; ++i) {
        if ((getParameterFlags(i) & PARAMETER_GLOBAL) != 0) continue;
        setParameter(i, getParameterDefaultFromBank(i, bankInUse()), notify, false);
    }
}
