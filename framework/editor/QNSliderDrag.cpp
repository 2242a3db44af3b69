// SPDX-License-Identifier: ISC
#include "QNSliderDrag.h"

#include "CConstants.h"

using namespace VSTGUI;

namespace {

// With Shift the value moves a quarter as fast as the pointer.
constexpr double FINE_RATE = 0.25;

}  // namespace

QNSliderDrag::QNSliderDrag(CCoord left_, double margin_, double travel_, float value)
    : left(static_cast<double>(left_)), margin(margin_), travel(travel_) {
    // The handle's x position for the value, in whole pixels.
    anchor = static_cast<double>(static_cast<long>(left_ + margin + value * travel));
}

float QNSliderDrag::moveTo(CCoord x, long buttons) {
    if ((buttons & kShift) != 0) {
        return static_cast<float>((anchor + (x - anchor) * FINE_RATE - left - margin) / travel);
    }
    anchor = static_cast<double>(x);
    return static_cast<float>((x - left - margin) / travel);
}
