// SPDX-License-Identifier: ISC
#include "OffscreenRender.h"

#include <cairo.h>

#include <cstring>

#include "FrameBackend.h"

namespace VSTGUI {

// Draws a frame and reads its pixels back, as a FrameImage or a PNG file. captureFrame() copies
// the backend's surface as it stands, while renderFrame() and writeFramePng() draw first. The
// copied pixels stay premultiplied, with alpha in the top byte; at() converts one to a plain
// colour and gives transparent black outside the image.
CColor FrameImage::at(long x, long y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return MakeCColor(0, 0, 0, 0);
    uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
    unsigned a = p >> 24;
    // Also keeps the division below from dividing by zero.
    if (a == 0) return MakeCColor(0, 0, 0, 0);
    // Undo the premultiplication, rounding to nearest.
    auto channel = [a](unsigned c) { return static_cast<unsigned char>((c * 255 + a / 2) / a); };
    // Alpha 128 with a stored red of 64 gives (16320 + 64) / 128 = 128.
    return MakeCColor(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF),
                      static_cast<unsigned char>(a));
}

FrameImage captureFrame(CFrame& frame) {
    FrameImage image;
    cairo_surface_t* s = frame.getBackend() ? frame.getBackend()->surface() : nullptr;
    if (s == nullptr || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return image;
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    // Rows may be padded beyond width * 4 bytes, so they are copied one by one.
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (long y = 0; y < image.height; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y * image.width)], data + y * stride,
                    static_cast<std::size_t>(image.width) * 4);
    return image;
}

FrameImage renderFrame(CFrame& frame) {
    frame.draw(nullptr);
    return captureFrame(frame);
}

bool writeFramePng(CFrame& frame, const char* path) {
    if (path == nullptr) return false;
    frame.draw(nullptr);
    cairo_surface_t* s = frame.getBackend() ? frame.getBackend()->surface() : nullptr;
    return s && cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace VSTGUI
