// SPDX-License-Identifier: ISC
// Typed text back to numbers.
#include "QNHelpersText.h"

namespace QNHelpers {

// Collects all digits as one integer in a single pass while counting decimal places as a power of
// ten, then scales once at the end: "1.25k" gives 125 * 1000 / 100 = 1250. Unrecognised characters
// are skipped, and null or digitless text gives zero.
float string2float(const char* text, bool allowSuffix) {
    if (text == nullptr) return 0.0f;
    double digitSum = 0.0;
    double divisor = 0.0;
    double factor = 1.0;
    bool negative = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '-') {
            negative = true;
        } else if (*c >= '0' && *c <= '9') {
            digitSum = digitSum * 10.0 + static_cast<double>(*c - '0');
            divisor = divisor * 10.0;
        } else if (*c == '.' || *c == ',') {
            divisor = 1.0;  // a second point restarts the count
        } else if (*c == 'k' && allowSuffix) {
            factor = 1000.0;
        } else if (*c == 'm' && allowSuffix) {
            factor = 0.001;
        }
    }
    double result = digitSum * factor;
    // The divisor is still 0 without a point and 1 after a trailing one, so neither divides.
    if (divisor > 1.0) result = result / divisor;
    if (negative) result = -result;
    return static_cast<float>(result);
}

}  // namespace QNHelpers
