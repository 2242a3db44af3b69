// SPDX-License-Identifier: ISC
// The "Pmtr" state chunk: saving the parameter table as big-endian words and
// restoring it from data a host hands back, which is never trusted.
#include <cmath>
#include <cstring>

#include "QNEffect.h"

namespace {

// Writes the parameter table into a byte chunk and reads it back. A tagged chunk has a header of
// six words, then for each parameter its ID and one value per bank. restoreState also takes an
// untagged layout, a bank number followed by the values bank after bank. Both readers store
// through storeRestoredValue, and restoreState then pushes the outcome to the effect, the callback
// and the editor.
constexpr int32_t HEADER_BYTES = 24;
constexpr int32_t WORD_BYTES = 4;
// IDs up to this value are parameter indices; larger or negative ones are looked up.
constexpr int32_t LARGEST_INDEX_ID = 65535;

void putWord(uint8_t* at, uint32_t word) {
    qn_endianswap(&word, 1, WORD_BYTES);
    // Copied bytewise because a chunk address need not be aligned for a 32-bit access.
    std::memcpy(at, &word, WORD_BYTES);
}

void putFloat(uint8_t* at, float value) {
    uint32_t word;
    std::memcpy(&word, &value, WORD_BYTES);
    putWord(at, word);
}

uint32_t getWord(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, WORD_BYTES);
    qn_endianswap(&word, 1, WORD_BYTES);
    return word;
}

int32_t getInt(const uint8_t* at) {
    return static_cast<int32_t>(getWord(at));
}

float getFloat(const uint8_t* at) {
    const uint32_t word = getWord(at);
    float value;
    std::memcpy(&value, &word, WORD_BYTES);
    return value;
}

}  // namespace

int32_t QNEffect::getStateSize() {
    // The extra 1 is the ID word: 10 parameters in 3 banks take 24 + 10 * 4 * 4 = 184 bytes.
    return HEADER_BYTES + parameterCount * WORD_BYTES * (bankCount + 1);
}

// No buffer length is passed, so the caller must provide room for the whole chunk.
void QNEffect::saveState(void* buffer) {
    if (!initialized || buffer == nullptr) return;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const int32_t totalSize = HEADER_BYTES + parameterCount * WORD_BYTES * (bankCount + 1);
    putWord(out + 0, static_cast<uint32_t>(STATE_TAG));
    putWord(out + 4, 0);
    putWord(out + 8, static_cast<uint32_t>(totalSize));
    putWord(out + 12, static_cast<uint32_t>(parameterCount));
    putWord(out + 16, static_cast<uint32_t>(bankCount));
    putWord(out + 20, static_cast<uint32_t>(bankInUse()));
    uint8_t* entry = out + HEADER_BYTES;
    for (int32_t i = 0; i < parameterCount; ++i) {
        putWord(entry, static_cast<uint32_t>(getParameterID(i)));
        entry += WORD_BYTES;
        for (int32_t bank = 0; bank < bankCount; ++bank) {
            putFloat(entry, tableValue(bank, i));
            entry += WORD_BYTES;
        }
    }
}

// Stores a restored value clamped to [0, 1]; a NaN leaves the parameter as it was.
void QNEffect::storeRestoredValue(int32_t bank, int32_t index, float value) {
    if (std::isnan(value) || !isParameterIndex(index)) return;
    // Infinities get past the NaN test and end up as 0 or 1 here.
    if (value < 0.0f)
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    setTableValue(bank, index, value);
}

void QNEffect::restoreTagged(const uint8_t* bytes, int32_t size) {
    const int32_t totalSize = getInt(bytes + 8);
    const int32_t entryCount = getInt(bytes + 12);
    const int32_t chunkBanks = getInt(bytes + 16);
    const int32_t bank = getInt(bytes + 20);
    selectBank(bank >= 0 && bank < bankCount ? bank : 0);
    if (size < totalSize || chunkBanks < 0) return;

    // Offsets in 64 bits: header counts are untrusted and may be huge.
    const int64_t entryBytes =
        static_cast<int64_t>(WORD_BYTES) * (static_cast<int64_t>(chunkBanks) + 1);
    // Entries keep the chunk's own width. From a chunk of 5 banks an effect with 3 reads three
    // values and steps 24 bytes to the next entry; from a chunk with fewer banks, the remaining
    // banks keep their values.
    const int32_t banksRead = chunkBanks < bankCount ? chunkBanks : bankCount;
    int64_t offset = HEADER_BYTES;
    for (int32_t n = 0; n < entryCount; ++n, offset += entryBytes) {
        // Only whole entries inside the data are read.
        if (offset + entryBytes > static_cast<int64_t>(size)) break;
        const uint8_t* entry = bytes + offset;
        const int32_t id = getInt(entry);
        // An index past the table, or the -1 for an unknown ID, is dropped by storeRestoredValue.
        const int32_t index = id >= 0 && id <= LARGEST_INDEX_ID ? id : getParameterIndexFromID(id);
        for (int32_t k = 0; k < banksRead; ++k) {
            storeRestoredValue(k, index, getFloat(entry + WORD_BYTES * (k + 1)));
        }
    }
}

void QNEffect::restoreUntagged(const uint8_t* bytes, int32_t size, int32_t firstWord) {
    selectBank(firstWord >= 0 && firstWord < bankCount ? firstWord : 0);
    // The row length follows from the data: 124 bytes in 3 banks give 120 / 3 / 4 = 10 values
    // each.
    const int32_t valuesPerBank = (size - WORD_BYTES) / bankCount / WORD_BYTES;
    const uint8_t* value = bytes + WORD_BYTES;
    for (int32_t bank = 0; bank < bankCount; ++bank) {
        for (int32_t i = 0; i < valuesPerBank; ++i, value += WORD_BYTES) {
            // Surplus values are still stepped over, so that the next bank starts at its own first
            // value.
            if (i < parameterCount) storeRestoredValue(bank, i, getFloat(value));
        }
    }
}

bool QNEffect::restoreState(void* data, int32_t size, bool notify) {
    if (data == nullptr || size < WORD_BYTES) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int32_t firstWord = getInt(bytes);
    // The size test keeps the header reads in restoreTagged inside the data.
    if (firstWord == STATE_TAG && size >= HEADER_BYTES) {
        restoreTagged(bytes, size);
    } else {
        restoreUntagged(bytes, size, firstWord);
    }
    for (int32_t i = 0; i < parameterCount; ++i) {
        // The readers write straight to the table, so the effect has heard nothing yet; values
        // equal to the last applied ones are not sent again.
        updateParameter(i);
        if (notify) sendCallback(CALLBACK_PARAMETER_CHANGED, i, getParameter(i), nullptr, 0);
    }
    updateEditor();
    return true;
}
