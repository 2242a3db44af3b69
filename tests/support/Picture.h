// SPDX-License-Identifier: ISC
// A picture read back from a window or composed by a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as 0xAARRGGBB words (cairo's ARGB32), row-major.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
