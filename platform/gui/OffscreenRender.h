// Reading a frame's pixels: renders the whole frame into a fresh image, for
// tests and screenshots, whatever window the frame has.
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

FrameImage renderFrame(CFrame& frame);
// Writes the rendered frame as a PNG file; false on failure.
bool writeFramePng(CFrame& frame, const char* path);

}  // namespace VSTGUI
