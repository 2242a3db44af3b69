// SPDX-License-Identifier: ISC
// Denormal protection by adding and removing a tiny constant.
#include "QNHelpersDSP.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace QNHelpers;

namespace {

TEST(KillDenormal, ThresholdIsTheDocumentedConstant) {
    EXPECT_EQ(THRESHOLD, 1e-18);
}

TEST(KillDenormal, FlushesTinyValuesToZero) {
    for (double tiny : {1e-40, -1e-40, 5e-35, DBL_MIN, DBL_MIN / 1024.0, -DBL_TRUE_MIN, 0.0}) {
        double value = tiny;
        killDenormal(value);
        EXPECT_EQ(value, 0.0) << "value " << tiny;
    }
}

TEST(KillDenormal, LeavesSignalsAlone) {
    // Far above the threshold the sum rounds straight back.
    for (double signal : {1.0, -0.5, 0.123456789, 12345.0}) {
        double value = signal;
        killDenormal(value);
        EXPECT_EQ(value, signal) << "value " << signal;
    }
    // Nearer to it: changed at most by rounding.
    for (double signal : {1e-3, -1e-6, 3e-12}) {
        double value = signal;
        killDenormal(value);
        EXPECT_NEAR(value, signal, std::fabs(signal) * 1e-15) << "value " << signal;
    }
}

}  // namespace
