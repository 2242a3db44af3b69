// SPDX-License-Identifier: ISC
// Angle arithmetic shared by the knobs.
#pragma once

namespace VSTGUI {

// Share of the travel (0 to 1) at which the angle alpha lies, for a travel
// from start turning by range (radians; negative clockwise). Angles in the gap
// outside the travel give the nearer end.
double travelShareOfAngle(double alpha, double start, double range);

}  // namespace VSTGUI
