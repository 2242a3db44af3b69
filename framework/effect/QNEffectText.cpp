// SPDX-License-Identifier: ISC
// Parameter, meter and clip texts, and the composition of value and unit.
#include <cstring>

#include "QNEffect.h"

namespace {

// Units are fetched into a fixed local buffer of this many characters.
constexpr int32_t UNIT_LENGTH = 63;

// Zero-fills text[0] ... text[length].
void writeEmpty(char* text, int32_t length) {
    // A negative length must stop here, since the cast to uint32_t would turn -1 into a huge fill
    // length.
    if (text == nullptr || length < 0) return;
    // The empty text copies nothing and zeros run through text[length], so the buffer needs length
    // + 1 characters.
    qn_strncpy(text, "", static_cast<uint32_t>(length), 0);
}

// Reads at most length characters, so a text without a terminator in that range counts as full.
size_t boundedLength(const char* text, int32_t length) {
    return strnlen(text, static_cast<size_t>(length));
}

}  // namespace

// Appends " unit" to the value text when the unit fits whole; never cuts it.
void QNEffect::composeValueAndUnit(char* text, int32_t length, const char* unit) {
    if (text == nullptr || length < 0) return;
    const size_t unitLength = strnlen(unit, UNIT_LENGTH);
    if (unitLength == 0) return;
    // One character is reserved for the space. With length 8, "440.0" leaves 8 - 5 - 1 = 2, so
    // "Hz" fits and "kHz" is left out. The arithmetic is signed because a full text gives -1.
    const int64_t room =
        static_cast<int64_t>(length) - static_cast<int64_t>(boundedLength(text, length)) - 1;
    if (static_cast<int64_t>(unitLength) > room) return;
    const uint32_t limit = static_cast<uint32_t>(length);
    size_t used = boundedLength(text, length);
    if (used < static_cast<size_t>(length))
        qn_strncpy(text, " ", limit, static_cast<uint32_t>(used));
    // Measured again because the space moved the end: after "440.0" used goes from 5 to 6, and the
    // unit must not overwrite the space.
    used = boundedLength(text, length);
    if (used < static_cast<size_t>(length))
        qn_strncpy(text, unit, limit, static_cast<uint32_t>(used));
}

// Fetches the unit of a parameter or meter (through its virtual unit text)
// and appends it to the value text.
void QNEffect::appendUnit(void (QNEffect::*unitOf)(int32_t, char*, int32_t), int32_t index,
                          char* text, int32_t length) {
    // Starts as zeros, with one extra character for the terminator, so a unit method that writes
    // nothing adds no unit.
    char unit[UNIT_LENGTH + 1] = {};
    (this->*unitOf)(index, unit, UNIT_LENGTH);
    composeValueAndUnit(text, length, unit);
}

void QNEffect::getParameterNameString(int32_t, char* text, int32_t length) {
    writeEmpty(text, length);
}

void QNEffect::getParameterUnitString(int32_t, char* text, int32_t length) {
    writeEmpty(text, length);
}

// False with text untouched means there is no value text: getParameterValueString then writes an
// empty one, and getParameterValueUnitStringFromValue stops before adding a unit.
bool QNEffect::getParameterValueStringFromValue(int32_t, char*, int32_t, float) {
    return false;
}

void QNEffect::getParameterValueString(int32_t index, char* text, int32_t length) {
    if (!getParameterValueStringFromValue(index, text, length, getParameter(index))) {
        writeEmpty(text, length);
    }
}

void QNEffect::getParameterValueUnitString(int32_t index, char* text, int32_t length) {
    // The value must be in place first, since appendUnit measures it to find the room left and
    // where the unit starts.
    getParameterValueString(index, text, length);
    appendUnit(&QNEffect::getParameterUnitString, index, text, length);
}

bool QNEffect::getParameterValueUnitStringFromValue(int32_t index, char* text, int32_t length,
                                                    float value) {
    if (!getParameterValueStringFromValue(index, text, length, value)) return false;
    appendUnit(&QNEffect::getParameterUnitString, index, text, length);
    return true;
}

void QNEffect::getMeterNameString(int32_t, char* text, int32_t length) {
    writeEmpty(text, length);
}

void QNEffect::getMeterUnitString(int32_t, char* text, int32_t length) {
    writeEmpty(text, length);
}

bool QNEffect::getMeterValueStringFromValue(int32_t, char*, int32_t, float) {
    return false;
}

void QNEffect::getMeterValueString(int32_t index, char* text, int32_t length) {
    // On false, whatever the call may have written is wiped to zeros.
    if (!getMeterValueStringFromValue(index, text, length, getMeter(index))) {
        writeEmpty(text, length);
    }
}

void QNEffect::getMeterValueUnitString(int32_t index, char* text, int32_t length) {
    getMeterValueString(index, text, length);
    appendUnit(&QNEffect::getMeterUnitString, index, text, length);
}

bool QNEffect::getMeterValueUnitStringFromValue(int32_t index, char* text, int32_t length,
                                                float value) {
    // On failure no unit is added and text stays as the call left it, whereas getMeterValueString
    // clears it.
    if (!getMeterValueStringFromValue(index, text, length, value)) return false;
    appendUnit(&QNEffect::getMeterUnitString, index, text, length);
    return true;
}

void QNEffect::getClipNameString(int32_t, char* text, int32_t length) {
    writeEmpty(text, length);
}
