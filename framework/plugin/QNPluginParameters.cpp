// SPDX-License-Identifier: ISC
// Parameters, the single program and the state chunk.
#include <cstring>

#include "QNPlugin.h"

// Passes parameter access to the effect, keeps the name of the single program, and saves and
// restores the state. The effect's chunk is written into a buffer this object owns;
// saveStateWithBypass copies it and appends the bypass as a trailer of three words.
// restoreStateWithBypass lets the effect accept the data first, then uses the length in the
// chunk's header to find that trailer.
void QNPlugin::setParameter(int32_t index, float value) {
    effect->setParameter(index, value, false, true);
}

void QNPlugin::getParameterName(int32_t index, char* text, int32_t length) {
    effect->getParameterNameString(index, text, length);
}

void QNPlugin::getParameterUnit(int32_t index, char* text, int32_t length) {
    effect->getParameterUnitString(index, text, length);
}

void QNPlugin::getParameterDisplay(int32_t index, char* text, int32_t length) {
    effect->getParameterValueString(index, text, length);
}

bool QNPlugin::getParameterDisplayForValue(int32_t index, float value, char* text, int32_t length) {
    return effect->getParameterValueStringFromValue(index, text, length, value);
}

bool QNPlugin::isParameterAutomatable(int32_t index) {
    return (effect->getParameterFlags(index) & PARAMETER_NOT_AUTOMATABLE) == 0;
}

bool QNPlugin::isParameterSwitch(int32_t index) {
    // Two steps alone do not make a switch: the effect can flag a choice between two values as not
    // being one.
    return effect->getParameterStepCount(index) == 2 &&
           (effect->getParameterFlags(index) & PARAMETER_NOT_SWITCH) == 0;
}

int32_t QNPlugin::getParameterDisplayIndex(int32_t index) {
    // The layout is read once and only when it fits in parameterCount entries.
    int32_t count = effect->getParameterLayout(0, 1, nullptr);
    // A layout that is empty or has more than parameterCount entries is never read, and every
    // index then answers -1. With the layout {3, 0, 2}, parameter 0 has display index 1.
    if (layoutBuffer == nullptr && count > 0 && count <= parameterCount) {
        layoutBuffer.reset(new int32_t[static_cast<size_t>(parameterCount)]());
        effect->getParameterLayout(0, 1, layoutBuffer.get());
    }
    if (layoutBuffer == nullptr) return -1;
    // The cached list never holds more than parameterCount entries.
    int32_t searched = count < parameterCount ? count : parameterCount;
    for (int32_t i = 0; i < searched; ++i)
        if (layoutBuffer[i] == index) return i;
    return -1;
}

void QNPlugin::getProgramName(char* text, int32_t length) {
    if (length < 0) return;
    // The smaller of the caller's length and the stored name's length limits the copy.
    int32_t limit = length < PROGRAM_NAME_LENGTH ? length : PROGRAM_NAME_LENGTH;
    qn_strncpy(text, programName, static_cast<uint32_t>(limit), 0);
}

void QNPlugin::setProgramName(const char* name) {
    qn_strncpy(programName, name, PROGRAM_NAME_LENGTH, 0);
}

void* QNPlugin::saveState(int32_t* size) {
    int32_t stateSize = effect->getStateSize();
    // Without a state the caller gets null and a size of 0, and the buffer is left alone.
    if (stateSize <= 0) {
        *size = 0;
        return nullptr;
    }
    // The size is fixed for the effect's lifetime, so the first buffer is
    // reused by every later request and stays valid until the next one.
    if (chunkBuffer == nullptr || chunkBufferSize != stateSize) {
        chunkBuffer.reset(new uint8_t[static_cast<size_t>(stateSize)]());
        chunkBufferSize = stateSize;
    }
    effect->saveState(chunkBuffer.get());
    *size = stateSize;
    return chunkBuffer.get();
}

bool QNPlugin::restoreState(void* data, int32_t size) {
    return effect->restoreState(data, size, false);
}

namespace {

constexpr uint32_t STATE_TAG = 0x506D7472u;   // "Pmtr"
constexpr uint32_t BYPASS_TAG = 0x514E6279u;  // "QNby"
constexpr int32_t CHUNK_HEADER_BYTES = 24;

// Reads the most significant byte first, one byte at a time, so neither the machine's byte order
// nor the alignment of data matters: 00 00 01 2C is 300.
uint32_t wordAt(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void appendWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

std::vector<uint8_t> QNPlugin::saveStateWithBypass() {
    int32_t size = 0;
    const uint8_t* chunk = static_cast<const uint8_t*>(saveState(&size));
    // A null chunk gives an empty range, and the result is then the trailer alone.
    std::vector<uint8_t> bytes(chunk, chunk + (chunk != nullptr ? size : 0));
    appendWord(bytes, BYPASS_TAG);
    // The payload length in bytes: one word follows.
    appendWord(bytes, 4);
    appendWord(bytes, getBypass() ? 1u : 0u);
    return bytes;
}

bool QNPlugin::restoreStateWithBypass(const uint8_t* data, int32_t size) {
    // The effect sees the whole block, trailer included. If it refuses, the bypass keeps its
    // present value.
    if (!restoreState(const_cast<uint8_t*>(data), size)) return false;
    // Data without a valid trailer, such as a plain saveState chunk, restores with the bypass off.
    bool bypass = false;
    if (data != nullptr && size >= CHUNK_HEADER_BYTES && wordAt(data) == STATE_TAG) {
        // The header's third word is the chunk's length, header included, so the trailer starts at
        // that offset. Both bounds are checked before data + total is read: a 100-byte chunk with
        // its 12-byte trailer arrives as 112 bytes, and 100 <= 112 - 12 holds.
        const uint32_t total = wordAt(data + 8);
        if (total >= static_cast<uint32_t>(CHUNK_HEADER_BYTES) &&
            total <= static_cast<uint32_t>(size - BYPASS_TRAILER_BYTES)) {
            const uint8_t* trailer = data + total;
            if (wordAt(trailer) == BYPASS_TAG && wordAt(trailer + 4) == 4)
                bypass = wordAt(trailer + 8) != 0;
        }
    }
    setBypass(bypass);
    return true;
}
