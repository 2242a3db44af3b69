// SPDX-License-Identifier: ISC
#include "X11Capture.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace vodrin::render {

void writePng(const Pixels& pixels, const std::string& path) {
    if (pixels.width <= 0 || pixels.height <= 0)
        throw std::runtime_error("an empty picture cannot be written");
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height),
        cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(pixels.width) + "x" +
                                 std::to_string(pixels.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    pixels.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width),
                    static_cast<size_t>(pixels.width) * sizeof(uint32_t));
    cairo_surface_mark_dirty(surface.get());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace vodrin::render
