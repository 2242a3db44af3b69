// SPDX-License-Identifier: ISC
// Drawing into an image in memory: no window, no events, a pointer that rests
// with every button up.
#include <cairo.h>

#include "FrameBackend.h"
#include "PointerInput.h"

namespace VSTGUI {

namespace {

class RestingPointer : public PointerSource {
public:
    PointerState current() override { return PointerState(); }
    PointerState next() override { return PointerState(); }
};

class OffscreenBackend : public FrameBackend {
public:
    OffscreenBackend(CCoord width, CCoord height, double scale) {
        pixels.scale = scale;
        resize(width, height);
    }
    ~OffscreenBackend() override {
        if (image) cairo_surface_destroy(image);
    }
    cairo_surface_t* surface() override { return image; }
    void present(const CRect&) override {}
    void resize(CCoord width, CCoord height) override {
        if (image) cairo_surface_destroy(image);
        // Cairo images are limited to 32767 pixels a side; anything else is clamped.
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.toPixels(width),
                                           pixels.toPixels(height));
    }
    PointerSource& pointer() override { return resting; }
    void pumpEvents(CFrame&) override {}
    void* nativeWindow() const override { return nullptr; }

private:
    cairo_surface_t* image = nullptr;
    RestingPointer resting;
    PixelScale pixels;
};

}  // namespace

std::unique_ptr<FrameBackend> createOffscreenBackend(CCoord width, CCoord height, double scale) {
    return std::unique_ptr<FrameBackend>(new OffscreenBackend(width, height, scale));
}

}  // namespace VSTGUI
