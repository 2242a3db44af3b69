// SPDX-License-Identifier: ISC
#include "X11Capture.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace vodrin::render {

// Copies a window grab into a cairo image surface and hands writePicture a callback that paints
// it, so one path serves all three formats.
void writeCapture(const Pixels& pixels, PictureKind kind, const std::string& path,
                  const std::string& shownAs) {
    if (pixels.width <= 0 || pixels.height <= 0)
        throw std::runtime_error("an empty picture cannot be written");
    // The smart pointer frees the surface on every way out, also when writePicture throws. On
    // failure cairo returns an error surface instead of null, hence the status test.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height),
        cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(pixels.width) + "x" +
                                 std::to_string(pixels.height));
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    // Rows are copied one at a time because cairo's stride, counted in bytes, may be larger than
    // width * 4, while the source rows lie close together.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    pixels.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width),
                    static_cast<size_t>(pixels.width) * sizeof(uint32_t));
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(image.get());
    // The grab is pixels: in SVG and PDF too it is one image, one point per pixel.
    writePicture(kind, pixels.width, pixels.height, path, shownAs, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, image.get(), 0, 0);
        // Keeps pixel edges hard when a viewer scales the picture.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
}

}  // namespace vodrin::render
