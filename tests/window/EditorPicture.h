// SPDX-License-Identifier: ISC
// The filter editor's expected look, composed with cairo straight from the
// committed PNG files: the background with each control's picture laid over
// it where the layout puts it. Tests compare what the editor drew with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

// A committed image by id (1000 to 1003); empty when it cannot be read.
Picture loadEditorImage(long id);

// Which picture each control shows.
struct EditorLook {
    int gainPicture = 30;
    int freqPicture = 30;
    bool activeOn = true;
    bool freqX10On = false;
};

// The nearest knob picture for a value: 61 pictures over 0 to 1.
int knobPictureFor(float value);

// The live panel between the knobs (response curve and value read-out) is
// drawn from the effect's settings, not from the committed images: the
// composed picture leaves it out (transparent), and comparisons skip pixels
// the expected picture leaves out. The panel has tests of its own.
constexpr int LIVE_PANEL_LEFT = 140;
constexpr int LIVE_PANEL_TOP = 42;
constexpr int LIVE_PANEL_RIGHT = 316;
constexpr int LIVE_PANEL_BOTTOM = 112;

Picture composeEditor(const EditorLook& look);
// The same at 2x: the committed 2x images (bmp0100N@2x.png), every place and
// the left-out panel at twice the pixels.
Picture composeEditorAt2x(const EditorLook& look);

// Pixels inside [left, right) x [top, bottom) whose red, green or blue differ
// by more than tolerance (pixels the expected picture leaves transparent are
// not compared).
int countMismatches(const Picture& expected, const Picture& actual, int left, int top, int right,
                    int bottom, int tolerance = 2);
std::string describeFirstMismatch(const Picture& expected, const Picture& actual, int left, int top,
                                  int right, int bottom, int tolerance = 2);
