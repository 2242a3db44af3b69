// SPDX-License-Identifier: ISC
// Reading a frame's pixels (the image it draws into, whatever window it has),
// for tests and screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "CColor.h"
#include "CFrame.h"

namespace VSTGUI {

struct FrameImage {
    long width = 0;
    long height = 0;
    std::vector<uint32_t> pixels;  // row-major, premultiplied ARGB as cairo keeps it
    // The (un-premultiplied) colour at x, y; transparent black outside the image.
    CColor at(long x, long y) const;
};

// Draws the whole frame afresh, then reads it.
FrameImage renderFrame(CFrame& frame);
// Reads what the frame has drawn so far, without drawing.
FrameImage captureFrame(CFrame& frame);
// Writes the rendered frame as a PNG file; false on failure.
bool writeFramePng(CFrame& frame, const char* path);

}  // namespace VSTGUI
