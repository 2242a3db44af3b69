// SPDX-License-Identifier: ISC
#include <cmath>

#include "FrameBackend.h"

namespace VSTGUI {

namespace {

// Converts between the kit's units and device pixels through one factor, scale. Rectangles grow
// outwards to whole numbers in both directions, so a converted area still covers the original,
// while a single length is rounded and clamped to 1 to 32767 and a single pixel position is
// floored.
int clampedSide(double pixels) {
    // Written as a negated test so that NaN lands here too, before the cast to int.
    if (!(pixels >= 1.0)) return 1;
    return pixels > 32767.0 ? 32767 : static_cast<int>(pixels);
}

}  // namespace

CRect PixelScale::toPixels(const CRect& area) const {
    if (scale == 1.0) return area;
    // At scale 1.5, left 1 and right 3 become 1 and 5 (from 1.5 and 4.5).
    return CRect(static_cast<CCoord>(std::floor(area.left * scale)),
                 static_cast<CCoord>(std::floor(area.top * scale)),
                 static_cast<CCoord>(std::ceil(area.right * scale)),
                 static_cast<CCoord>(std::ceil(area.bottom * scale)));
}

int PixelScale::toPixels(CCoord units) const {
    return clampedSide(std::round(static_cast<double>(units) * scale));
}

CCoord PixelScale::toUnits(int pixel) const {
    if (scale == 1.0) return pixel;
    // Floor, unlike a cast, keeps positions left of the origin negative: pixel -1 at scale 1.5
    // gives -1, not 0.
    return static_cast<CCoord>(std::floor(pixel / scale));
}

CRect PixelScale::toUnits(const CRect& pixels) const {
    if (scale == 1.0) return pixels;
    return CRect(static_cast<CCoord>(std::floor(pixels.left / scale)),
                 static_cast<CCoord>(std::floor(pixels.top / scale)),
                 static_cast<CCoord>(std::ceil(pixels.right / scale)),
                 static_cast<CCoord>(std::ceil(pixels.bottom / scale)));
}

}  // namespace VSTGUI
