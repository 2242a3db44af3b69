// SPDX-License-Identifier: ISC
// Constants shared by the DSP toolbox sources, written out to the last digit so
// that every build rounds them the same way.
#pragma once

namespace QNHelpers {
namespace dsp {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double PI_SQUARED = 9.869604401089358;
constexpr double PI_THIRD = 1.0471975511965976;
constexpr double SQRT_3 = 1.7320508075688772;
// Below this a length, time or frequency counts as zero; also the series limit.
constexpr double TINY = 1e-14;

}  // namespace dsp
}  // namespace QNHelpers
