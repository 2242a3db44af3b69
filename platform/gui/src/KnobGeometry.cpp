// SPDX-License-Identifier: ISC
#include "KnobGeometry.h"

#include <cmath>

namespace VSTGUI {

double travelShareOfAngle(double alpha, double start, double range) {
    const double fullTurn = 2.0 * M_PI;
    double travel = std::fabs(range);
    if (travel == 0.0) return 0.0;
    // Angle covered from the start in the travel's direction, in [0, 2 pi).
    double delta = range < 0.0 ? start - alpha : alpha - start;
    delta = std::fmod(delta, fullTurn);
    if (delta < 0.0) delta += fullTurn;
    if (delta <= travel) return delta / travel;
    // In the gap: whichever end is closer.
    return (delta - travel) < (fullTurn - delta) ? 1.0 : 0.0;
}

}  // namespace VSTGUI
