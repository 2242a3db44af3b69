// SPDX-License-Identifier: ISC
// Synthetic pictures for the editor tests, drawn with cairo and registered as
// embedded PNG images: every picture of a film strip is one solid colour, so
// a single pixel tells which picture a control drew.
#pragma once

#include <cstdint>

#include "vstgui.h"

// The solid colour of picture k (k < 60 keeps the channels apart): no red, so
// that a red or amber highlight outline stands out over any picture.
VSTGUI::CColor pictureColor(int32_t k);
// The picture index a pixel shows, or -1 when it is no picture colour.
int32_t pictureIndexOf(VSTGUI::CColor pixel);

// Registers image id as a vertical strip of count pictures, each width x
// pictureHeight pixels and filled with pictureColor(k).
void registerFilmStrip(long id, int32_t width, int32_t pictureHeight, int32_t count);

// Registers image id as one picture filled with color, with a square of
// spotColor (side spotSize) at its top-left corner.
void registerSpottedPicture(long id, int32_t width, int32_t height, VSTGUI::CColor color,
                            VSTGUI::CColor spotColor, int32_t spotSize);
