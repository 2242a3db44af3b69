// SPDX-License-Identifier: ISC
#include "SyntheticImages.h"

#include <cairo.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// The registry keeps pointers to names and data: both live as long as the test binary.
struct StoredImage {
    std::string name;
    std::vector<unsigned char> png;
    ImageResource resource;
};

// A deque leaves existing elements in place when it grows at the end, so addresses registered
// earlier stay valid. A vector would move its elements, and a short name may be stored inside the
// string object itself.
std::deque<StoredImage>& storedImages() {
    static std::deque<StoredImage> images;
    return images;
}

// Cairo delivers the PNG in several pieces, so each call appends.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    std::vector<unsigned char>* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void fill(cairo_t* cr, CColor c, double x, double y, double w, double h) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void registerSurface(long id, cairo_surface_t* surface) {
    StoredImage& image = storedImages().emplace_back();
    char name[32];
    std::snprintf(name, sizeof name, "bmp%05ld.png", id);
    image.name = name;
    cairo_surface_write_to_png_stream(surface, appendBytes, &image.png);
    // The addresses are taken only after the PNG is complete, because appending can reallocate its
    // buffer. The name is zero-padded: id 7 becomes bmp00007.png.
    image.resource = {image.name.c_str(), image.png.data(),
                      static_cast<unsigned long>(image.png.size())};
    registerImageResources(&image.resource, 1);
}

}  // namespace

// Neighbouring pictures differ by 4 in green and blue: k = 10 gives green 42 and blue 210.
CColor pictureColor(int32_t k) {
    return MakeCColor(0, static_cast<unsigned char>(4 * k + 2),
                      static_cast<unsigned char>(250 - 4 * k), 255);
}

int32_t pictureIndexOf(CColor pixel) {
    if (pixel.red != 0 || pixel.alpha != 255 || pixel.green < 2) return -1;
    const int32_t k = (pixel.green - 2) / 4;
    // The division rounds down, so green 42 and 43 both give 10. Comparing the whole colour
    // accepts only the exact one, and blended edge pixels give -1.
    return pictureColor(k) == pixel ? k : -1;
}

void registerFilmStrip(long id, int32_t width, int32_t pictureHeight, int32_t count) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, pictureHeight * count);
    cairo_t* cr = cairo_create(surface);
    for (int32_t k = 0; k < count; ++k) {
        fill(cr, pictureColor(k), 0, static_cast<double>(k) * pictureHeight, width, pictureHeight);
    }
    cairo_destroy(cr);
    registerSurface(id, surface);
    cairo_surface_destroy(surface);
}

void registerSpottedPicture(long id, int32_t width, int32_t height, CColor color, CColor spotColor,
                            int32_t spotSize) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    fill(cr, color, 0, 0, width, height);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    fill(cr, spotColor, 0, 0, spotSize, spotSize);
    cairo_destroy(cr);
    registerSurface(id, surface);
    cairo_surface_destroy(surface);
}
