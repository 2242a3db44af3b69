// SPDX-License-Identifier: ISC
// Numbers to fixed-length texts: fixed-point, decibels and integers.
#include <cmath>
#include <cstring>

#include "QNHelpersText.h"
#include "QNUtilities.h"

namespace {

// Turns a float into short display text: integer digits are built from the right in a local buffer
// and copied out after their sign, then decimals are appended if room remains. Decibels and
// integers become a float first and take the same path, so its digit limits and infinity texts
// apply to them too. No state is kept between calls.
constexpr int MAX_INTEGER_DIGITS = 7;
constexpr int MAX_DECIMALS = 7;
constexpr double DB_FLOOR = 0.000001;

void copyText(char* text, int32_t length, const char* source, size_t offset) {
    qn_strncpy(text, source, static_cast<uint32_t>(length), static_cast<uint32_t>(offset));
}

void writeInfinity(float value, char* text, int32_t length, bool showPlus) {
    const char* infinity = value < 0.0f ? "-oo" : (showPlus ? "+oo" : "oo");
    copyText(text, length, infinity, 0);
}

}  // namespace

namespace QNHelpers {

void float2string(float value, char* text, int32_t length, bool showPlus, int32_t decimals) {
    // A negative length must stop here, because copyText casts it to unsigned, where -1 would
    // become 4294967295.
    if (text == nullptr || length < 0) return;
    const double magnitude = std::fabs(static_cast<double>(value));
    // Rounded half up at the last kept decimal.
    const double rounded = magnitude + 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    // NaN also lands here; it is not below zero, so it reads "oo" or "+oo".
    if (!std::isfinite(rounded)) {
        writeInfinity(value, text, length, showPlus);
        return;
    }

    // Integer digits, produced from the right, at most seven of them.
    char integerDigits[MAX_INTEGER_DIGITS];
    int digitCount = 0;
    double remaining = std::floor(rounded);
    // Runs at least once, so 0 still yields a digit. The quotient keeps its fraction and the cast
    // drops it: 42 gives 2, then 4 from 4.2, and ends at 0.42.
    do {
        const int digit = static_cast<int>(std::fmod(remaining, 10.0));
        integerDigits[MAX_INTEGER_DIGITS - 1 - digitCount] = static_cast<char>('0' + digit);
        ++digitCount;
        remaining = remaining / 10.0;
    } while (remaining >= 1.0 && digitCount < MAX_INTEGER_DIGITS);
    // A quotient still at 1 or more means an eighth digit: 10000000 leaves 1.
    if (!(remaining < 1.0)) {
        writeInfinity(value, text, length, showPlus);
        return;
    }

    // Sign: negative values keep "-" even when rounded to zero; zero gets none.
    char whole[1 + MAX_INTEGER_DIGITS + 1];
    size_t wholeLength = 0;
    if (value < 0.0f) {
        whole[wholeLength++] = '-';
    } else if (showPlus && value > 0.0f) {
        whole[wholeLength++] = '+';
    }
    std::memcpy(whole + wholeLength, integerDigits + (MAX_INTEGER_DIGITS - digitCount),
                static_cast<size_t>(digitCount));
    wholeLength += static_cast<size_t>(digitCount);
    whole[wholeLength] = '\0';
    copyText(text, length, whole, 0);

    const int64_t roomAfterWhole =
        static_cast<int64_t>(length) - static_cast<int64_t>(wholeLength) - 1;
    if (roomAfterWhole <= 0 || decimals <= 0) return;

    const int shown = decimals < MAX_DECIMALS ? decimals : MAX_DECIMALS;
    char fraction[1 + MAX_DECIMALS + 1];
    fraction[0] = '.';
    // Taken from the rounded value so that a carry reaches both parts: 2.996 with two decimals
    // becomes 3.001, hence "3" and ".00".
    double scaled = std::fmod(rounded, 1.0) * std::pow(10.0, static_cast<double>(shown));
    for (int place = shown; place >= 1; --place) {
        const int digit = static_cast<int>(std::fmod(scaled, 10.0));
        fraction[place] = static_cast<char>('0' + digit);
        scaled = scaled / 10.0;
    }
    fraction[shown + 1] = '\0';

    const size_t used = strlen(text);
    if (used < static_cast<size_t>(length)) copyText(text, length, fraction, used);
}

void dB2string(float value, char* text, int32_t length, bool showPlus, int32_t decimals) {
    if (text == nullptr || length < 0) return;
    // NaN fails this test too and reads "-oo"; 0.5 passes and gives about -6.02.
    if (static_cast<double>(value) > DB_FLOOR) {
        const float decibels = 20.0f * std::log10(value);
        float2string(decibels, text, length, showPlus, decimals);
    } else {
        copyText(text, length, "-oo", 0);
    }
}

void long2string(int32_t value, char* text, int32_t length, bool showPlus) {
    // A float holds integers exactly up to 16777216, so values of up to seven digits survive the
    // cast.
    float2string(static_cast<float>(value), text, length, showPlus, 0);
}

}  // namespace QNHelpers
