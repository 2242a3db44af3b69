// SPDX-License-Identifier: ISC
#include "PngCheck.h"

#include <cairo.h>

#include <cstdlib>
#include <set>

namespace tooltest {

namespace {

// Decodes a PNG through cairo and passes its pixels one by one, as 0xRRGGBB, to a visitor. readPng
// counts colours and non-white pixels in one such walk and keeps the path; countNear walks the
// file again from that path on each call, so the file has to stay in place as long as its summary
// is queried.
int component(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xffu);
}

template <typename Visit>
bool eachPixel(const std::string& path, int& width, int& height, Visit visit) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    // Rows can be padded, so row y starts y * stride bytes in, not at y * width pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            visit(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) *
                                                               static_cast<size_t>(stride))[x] &
                  0xffffffu);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace

PngSummary readPng(const std::string& path) {
    PngSummary summary;
    summary.path = path;
    std::set<uint32_t> colours;
    int64_t nonWhite = 0;
    summary.readable = eachPixel(path, summary.width, summary.height, [&](uint32_t pixel) {
        // The cap bounds the set's memory: a result of 4096 means at least that many.
        if (colours.size() < 4096) colours.insert(pixel);
        if (pixel != 0xffffffu) ++nonWhite;
    });
    summary.distinctColours = static_cast<int>(colours.size());
    const int64_t all = static_cast<int64_t>(summary.width) * summary.height;
    summary.nonWhiteShare =
        all > 0 ? static_cast<double>(nonWhite) / static_cast<double>(all) : 0.0;
    return summary;
}

int64_t PngSummary::countNear(uint32_t rgb) const {
    int width = 0, height = 0;
    int64_t count = 0;
    eachPixel(path, width, height, [&](uint32_t pixel) {
        bool near = true;
        // The limit is inclusive: for rgb 0x102030 a red of 0x38 (40 away) passes, 0x39 does not.
        for (int shift : {0, 8, 16})
            near = near && std::abs(component(pixel, shift) - component(rgb, shift)) <= 40;
        if (near) ++count;
    });
    return count;
}

}  // namespace tooltest
