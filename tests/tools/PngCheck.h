// SPDX-License-Identifier: ISC
// Reading a PNG back for the picture tests: its size and how varied it is.
#pragma once

#include <cstdint>
#include <string>

namespace tooltest {

struct PngSummary {
    bool readable = false;
    int width = 0;
    int height = 0;
    int distinctColours = 0;   // counted up to 4096
    double nonWhiteShare = 0;  // share of pixels that are not pure white
    // Pixels within 40 of the colour on every channel.
    int64_t countNear(uint32_t rgb) const;
    std::string path;
};

PngSummary readPng(const std::string& path);

}  // namespace tooltest
