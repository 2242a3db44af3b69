// SPDX-License-Identifier: ISC
#include "CColor.h"

namespace VSTGUI {

// Defines the shared colour constants as red, green, blue and alpha, each from 0 to 255. The
// transparent one is white with alpha 0, so only its alpha tells it from kWhiteCColor.
const CColor kTransparentCColor = MakeCColor(255, 255, 255, 0);
const CColor kBlackCColor = MakeCColor(0, 0, 0, 255);
const CColor kWhiteCColor = MakeCColor(255, 255, 255, 255);
const CColor kGreyCColor = MakeCColor(127, 127, 127, 255);
const CColor kRedCColor = MakeCColor(255, 0, 0, 255);
const CColor kGreenCColor = MakeCColor(0, 255, 0, 255);
const CColor kBlueCColor = MakeCColor(0, 0, 255, 255);
const CColor kYellowCColor = MakeCColor(255, 255, 0, 255);
const CColor kCyanCColor = MakeCColor(0, 255, 255, 255);
const CColor kMagentaCColor = MakeCColor(255, 0, 255, 255);

}  // namespace VSTGUI
