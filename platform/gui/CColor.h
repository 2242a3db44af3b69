// SPDX-License-Identifier: ISC
// Colours as four bytes (red, green, blue, alpha; alpha 255 is opaque) and the
// kit's named colours.
#pragma once

namespace VSTGUI {

struct CColor {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 255;

    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

inline CColor MakeCColor(unsigned char red = 0, unsigned char green = 0, unsigned char blue = 0,
                         unsigned char alpha = 255) {
    CColor c;
    c.red = red;
    c.green = green;
    c.blue = blue;
    c.alpha = alpha;
    return c;
}

// Declared only; the values are defined once in a source file, so changing one needs no edit here.
extern const CColor kTransparentCColor;
extern const CColor kBlackCColor;
extern const CColor kWhiteCColor;
extern const CColor kGreyCColor;
extern const CColor kRedCColor;
extern const CColor kGreenCColor;
extern const CColor kBlueCColor;
extern const CColor kYellowCColor;
extern const CColor kCyanCColor;
extern const CColor kMagentaCColor;

}  // namespace VSTGUI
