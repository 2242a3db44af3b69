// SPDX-License-Identifier: ISC
#include "CBitmap.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "CDrawContext.h"
#include "CairoResidency.h"
#include "ImageRegistry.h"

namespace VSTGUI {

namespace {

// Loads a bitmap from an embedded PNG, or makes a blank one, and draws it clipped to a rectangle
// in frame units. Decoding ends in one ARGB32 surface, or in null when it fails, and drawing with
// null does nothing. The three draw methods go through paint(), which turns image pixels into
// units by pixelScale. drawTransparent() uses a second surface with the transparent colour cut
// out; it is made on first use and dropped when that colour changes.
struct MemoryReader {
    const unsigned char* data;
    unsigned long size;
    unsigned long position;
};

cairo_status_t readMemory(void* closure, unsigned char* out, unsigned int length) {
    MemoryReader* reader = static_cast<MemoryReader*>(closure);
    // The test subtracts instead of adding position and length, so a large length cannot wrap
    // round. position never passes size, so the difference does not wrap either. A request beyond
    // the end, as from a truncated file, fails as a whole and copies nothing.
    if (length > reader->size - reader->position) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// Decodes a PNG file into a 32-bit ARGB image; null when it is not one.
cairo_surface_t* decodePng(const ImageResource& file) {
    // The reader can live on the stack because cairo reads the whole image before the create call
    // returns.
    MemoryReader reader{file.data, file.size, 0};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readMemory, &reader);
    // cairo reports failure through an error surface, not a null pointer, so the status has to be
    // read; the error surface is destroyed like any other.
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) return decoded;
    // Other layouts (no alpha, grey) are converted once so drawing sees one format.
    int w = cairo_image_surface_get_width(decoded);
    int h = cairo_image_surface_get_height(decoded);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The copy is already painted, so the source can go now, before the status test; both ways out
    // then have just argb left to deal with.
    cairo_surface_destroy(decoded);
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    return argb;
}

}  // namespace

CBitmap::CBitmap(long id) : resourceID(id), transparentColor(kMagentaCColor) {
    keepCairoResident();
    static const char* const extensions[] = {"png", "bmp", "jpg", "pict"};
    for (const char* extension : extensions) {
        char name[64];
        // The number is padded to five digits: id 1000 asks for "bmp01000.png", then
        // "bmp01000.bmp" and so on.
        std::snprintf(name, sizeof(name), "bmp%05ld.%s", id, extension);
        ImageResource file;
        if (!findImageResource(name, file)) continue;
        // Only PNG files are decoded; the first name found decides.
        if (std::strcmp(extension, "png") == 0) surface = decodePng(file);
        // Stops at a registered name even if it was not decoded. An id found just as "bmp"
        // therefore leaves no surface, and its width and height read 0.
        break;
    }
}

CBitmap::CBitmap(CCoord width, CCoord height) : transparentColor(kMagentaCColor) {
    keepCairoResident();
    // 32767 is the largest side cairo accepts for an image surface. Sizes outside the range leave
    // the bitmap without a surface, the same state as a failed creation.
    if (width > 0 && height > 0 && width <= 32767 && height <= 32767) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                             static_cast<int>(height));
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
}

CBitmap::~CBitmap() {
    // The keyed copy is a surface of its own, not another reference to the first, so each is
    // destroyed separately.
    if (keyed) cairo_surface_destroy(keyed);
    if (surface) cairo_surface_destroy(surface);
}

CCoord CBitmap::getWidth() const {
    // The size is in layout units: an image 200 pixels wide with pixelScale 2 answers 100.
    return surface ? static_cast<CCoord>(cairo_image_surface_get_width(surface) / pixelScale) : 0;
}

CCoord CBitmap::getHeight() const {
    return surface ? static_cast<CCoord>(cairo_image_surface_get_height(surface) / pixelScale) : 0;
}

void CBitmap::setTransparentColor(const CColor color) {
    transparentColor = color;
    // The cached copy was cut with the old colour; without dropping it, keyedSurface() would go on
    // returning it.
    if (keyed) cairo_surface_destroy(keyed);
    keyed = nullptr;
}

void CBitmap::paint(CDrawContext* context, const CRect& rect, const CPoint& offset,
                    cairo_surface_t* source, double alpha) {
    if (context == nullptr || source == nullptr || rect.isEmpty()) return;
    cairo_t* cr = context->getCairo();
    if (cr == nullptr) return;
    // Clip and source set below last until the matching restore, so the caller's context comes
    // back as it was.
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    // offset is the image point shown at the rectangle's top-left corner. With rect.left 10 and
    // offset.h 30 the image starts at -20, and the clip hides its first 30 units.
    cairo_set_source_surface(cr, source, static_cast<double>(rect.left - offset.h),
                             static_cast<double>(rect.top - offset.v));
    const double frameScale = context->getScale();
    if (pixelScale != 1.0) {
        // Image pixels to units: the pattern is pixelScale times denser.
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, pixelScale, pixelScale);
        // A pattern matrix maps units to image pixels, and the translation added last is applied
        // first. With pixelScale 2, rect.left 10 and no offset, x = 15 becomes (15 - 10) * 2 =
        // pixel 10.
        cairo_matrix_translate(&matrix, -static_cast<double>(rect.left - offset.h),
                               -static_cast<double>(rect.top - offset.v));
        cairo_pattern_set_matrix(cairo_get_source(cr), &matrix);
    }
    // Where image pixels meet screen pixels one to one, exact copies; else filtered.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             pixelScale == frameScale ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    paint(context, rect, offset, surface, 1.0);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    paint(context, rect, offset, keyedSurface(), 1.0);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             unsigned char alpha) {
    paint(context, rect, offset, surface, alpha / 255.0);
}

cairo_surface_t* CBitmap::keyedSurface() {
    if (surface == nullptr) return nullptr;
    // The copy is built once and reused until the transparent colour changes.
    if (keyed) return keyed;
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    keyed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(keyed) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(keyed);
        keyed = nullptr;
        return nullptr;
    }
    // cairo may hold back drawing; the flush brings it into memory before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* in = cairo_image_surface_get_data(surface);
    unsigned char* out = cairo_image_surface_get_data(keyed);
    int inStride = cairo_image_surface_get_stride(surface);
    int outStride = cairo_image_surface_get_stride(keyed);
    // Opaque pixels of exactly the transparent colour are cut out.
    const uint32_t key = 0xFF000000u | (uint32_t(transparentColor.red) << 16) |
                         (uint32_t(transparentColor.green) << 8) | uint32_t(transparentColor.blue);
    // Rows are stepped by each surface's own stride, in bytes, since a stride may exceed the row's
    // width. For colour 255, 0, 255 the key is 0xFF FF 00 FF, so a half-transparent pixel of that
    // hue does not match and is kept.
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(in + y * inStride);
        uint32_t* dst = reinterpret_cast<uint32_t*>(out + y * outStride);
        for (int x = 0; x < w; ++x) dst[x] = src[x] == key ? 0u : src[x];
    }
    // Tells cairo that the pixels were changed behind its back, so that it does not draw from
    // stale cached content.
    cairo_surface_mark_dirty(keyed);
    return keyed;
}

CBitmap* CBitmap::forScale(long id, double scale) {
    CBitmap* bitmap = new CBitmap(id);
    // Scales 1.5 and 2 both take the double-size image. At 2 paint() copies its pixels exactly; at
    // 1.5 it filters them down.
    if (scale > 1.0) bitmap->loadSharper();
    return bitmap;
}

void CBitmap::loadSharper() {
    char name[64];
    std::snprintf(name, sizeof(name), "bmp%05ld@2x.png", resourceID);
    ImageResource file;
    // Without a usable sharper image the normal one stays, along with its pixelScale.
    if (!findImageResource(name, file)) return;
    cairo_surface_t* sharp = decodePng(file);
    if (sharp == nullptr) return;
    if (surface) cairo_surface_destroy(surface);
    // Surface and pixelScale must change together, or sizes and drawing would be off by a factor
    // of two. forScale() gets here on a new bitmap, before a keyed copy of the old image exists.
    surface = sharp;
    pixelScale = 2.0;
}

}  // namespace VSTGUI
