// SPDX-License-Identifier: ISC
#include "EditorPicture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

Picture fromSurface(cairo_surface_t* surface) {
    Picture picture;
    // Cairo asks for a flush before a surface's pixels are read directly.
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may be larger than four times the width. Rows are therefore found
    // by stride in the surface and by width in the picture, which has no padding.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<size_t>(y) * picture.width + x] = row[x];
    }
    return picture;
}

std::string imagePath(long id, int scale = 1) {
    char name[32];
    std::snprintf(name, sizeof name, scale == 2 ? "/bmp%05ld@2x.png" : "/bmp%05ld.png", id);
    return std::string(VODRIN_RESOURCES_DIR) + name;
}

// Lays the part of image id starting at sourceTop, height high, over the
// target at (x, y).
void laySlice(cairo_t* cr, long id, int sourceTop, int height, int x, int y, int scale = 1) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(imagePath(id, scale).c_str());
    // Saved and restored around the clip, which would otherwise also cut off the slices laid
    // later.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(image), height);
    cairo_clip(cr);
    // The whole strip is shifted up so that its row sourceTop lands on y, and the clip hides the
    // other pictures. Knob picture 15, 57 high, starts at row 855; for y = 50 the strip's origin
    // is at -805.
    cairo_set_source_surface(cr, image, x, y - sourceTop);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

}  // namespace

Picture loadEditorImage(long id) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(imagePath(id).c_str());
    Picture picture;
    // A file that cannot be read gives a surface with an error status, not a null pointer, so the
    // status decides and the destroy below is right either way.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) picture = fromSurface(image);
    cairo_surface_destroy(image);
    return picture;
}

int knobPictureFor(float value) {
    // Rounds to the nearest picture, halves upwards: 0 gives 0, 0.25 gives 15, 0.75 gives 45 and 1
    // gives 60. Nothing is clamped, so the value must lie within 0 to 1.
    return static_cast<int>(std::floor(value * 60.0f + 0.5f));
}

namespace {

// Places are written in 1x pixels and multiplied by scale, while picture sizes come from the
// images of that scale.
Picture composeAt(const EditorLook& look, int scale) {
    cairo_surface_t* background =
        cairo_image_surface_create_from_png(imagePath(1000, scale).c_str());
    const int width = cairo_image_surface_get_width(background);
    const int height = cairo_image_surface_get_height(background);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, background, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(background);

    cairo_surface_t* knob = cairo_image_surface_create_from_png(imagePath(1001, scale).c_str());
    // The strip holds 61 knob pictures one above the other, so the look's picture number times
    // this height is the slice's top row.
    const int knobHeight = cairo_image_surface_get_height(knob) / 61;
    cairo_surface_destroy(knob);
    laySlice(cr, 1001, look.gainPicture * knobHeight, knobHeight, 62 * scale, 50 * scale, scale);
    laySlice(cr, 1001, look.freqPicture * knobHeight, knobHeight, 337 * scale, 50 * scale, scale);
    cairo_surface_t* button = cairo_image_surface_create_from_png(imagePath(1002, scale).c_str());
    // The off picture is the upper half of the strip and the on picture the lower. The height
    // measured on image 1002 serves for 1003 as well, so the two strips must be equally high.
    const int buttonHeight = cairo_image_surface_get_height(button) / 2;
    cairo_surface_destroy(button);
    laySlice(cr, 1002, look.activeOn ? buttonHeight : 0, buttonHeight, 152 * scale, 117 * scale,
             scale);
    laySlice(cr, 1003, look.freqX10On ? buttonHeight : 0, buttonHeight, 277 * scale, 117 * scale,
             scale);
    // Done last, so that no picture covers the panel again. Clearing sets alpha to 0 too, which is
    // the mark differs looks for.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, LIVE_PANEL_LEFT * scale, LIVE_PANEL_TOP * scale,
                    (LIVE_PANEL_RIGHT - LIVE_PANEL_LEFT) * scale,
                    (LIVE_PANEL_BOTTOM - LIVE_PANEL_TOP) * scale);
    cairo_fill(cr);
    cairo_destroy(cr);
    Picture composed = fromSurface(target);
    cairo_surface_destroy(target);
    return composed;
}

}  // namespace

Picture composeEditor(const EditorLook& look) {
    return composeAt(look, 1);
}

Picture composeEditorAt2x(const EditorLook& look) {
    return composeAt(look, 2);
}

namespace {

// The order of the arguments matters: a is the expected pixel, and only its alpha can exclude the
// pair from comparison.
bool differs(uint32_t a, uint32_t b, int tolerance) {
    // Left out of the expected picture: not compared.
    if ((a >> 24) == 0) return false;
    // Blue, green, then red; alpha itself is not compared. A difference equal to the tolerance
    // still passes: with 2, 100 against 102 matches and 100 against 103 does not.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return true;
    }
    return false;
}

}  // namespace

int countMismatches(const Picture& expected, const Picture& actual, int left, int top, int right,
                    int bottom, int tolerance) {
    // A pixel outside either picture counts as a mismatch, so a picture drawn too small cannot
    // pass. The bounds are tested first, which keeps at() within both pictures.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (x >= actual.width || y >= actual.height || x >= expected.width ||
                y >= expected.height || differs(expected.at(x, y), actual.at(x, y), tolerance))
                ++count;
    return count;
}

std::string describeFirstMismatch(const Picture& expected, const Picture& actual, int left, int top,
                                  int right, int bottom, int tolerance) {
    // Goes row by row, so the first mismatch is the topmost one, and the leftmost within its row.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (x >= actual.width || y >= actual.height) return "outside the drawn picture";
            if (differs(expected.at(x, y), actual.at(x, y), tolerance)) {
                char text[96];
                // The masks drop alpha, leaving six hex digits of red, green and blue.
                std::snprintf(text, sizeof text, "at (%d, %d): expected %06X, drawn %06X", x, y,
                              expected.at(x, y) & 0xFFFFFFu, actual.at(x, y) & 0xFFFFFFu);
                return text;
            }
        }
    return "none";
}
