// SPDX-License-Identifier: ISC
#include "GuiTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace guitest {

// Makes the synthetic pictures and the recording doubles that the kit tests share. Pictures are
// drawn with cairo, encoded to PNG bytes in memory and registered under a name, and the registered
// bytes stay in place for the rest of the run. Strip colours work both ways: drawing turns a
// picture's index into a colour, and a colour read back from a rendering is turned into the index
// again. The listener, editor and view doubles keep vectors and counters that a test reads after
// driving the kit.
CColor stripColor(int index) {
    return MakeCColor(static_cast<unsigned char>(index * 4),
                      static_cast<unsigned char>(255 - index * 3), 0x40, 255);
}

// Matches with zero tolerance, alpha included, so a blended or scaled colour gives -1. Red 40,
// green 225, blue 64 at full alpha gives 10.
int stripIndexOf(const CColor& color) {
    for (int i = 0; i < 64; ++i) {
        if (sameColor(stripColor(i), color)) return i;
    }
    return -1;
}

namespace {

// Cairo hands over the PNG in successive chunks, so each call has to append.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Takes over the caller's surface reference: the surface must not be used after this call.
std::vector<unsigned char> encode(cairo_surface_t* s) {
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(s, appendBytes, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

}  // namespace

std::vector<unsigned char> makeFilmStripPng(int pictures, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * pictures);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < pictures; ++i) {
        CColor c = stripColor(i);
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        cairo_rectangle(cr, 0, i * h, w, h);
        cairo_fill(cr);
    }
    // The context holds its own reference to the surface, so it has to go first for encode to
    // release the last one.
    cairo_destroy(cr);
    return encode(s);
}

std::vector<unsigned char> makePng(int w, int h, CColor (*pixel)(int x, int y)) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo requires a flush before direct pixel access and a dirty mark after it.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed w * 4, so the row address is computed before the
        // cast.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            CColor c = pixel(x, y);
            // Cairo keeps premultiplied pixels.
            auto pm = [&c](unsigned v) { return (v * c.alpha + 127) / 255; };
            // ARGB32 is one native-endian word with alpha on top, hence shifts. Adding 127 rounds
            // to nearest: 3 at alpha 128 gives 511 / 255 = 2, where plain division gives 1.
            row[x] =
                (uint32_t(c.alpha) << 24) | (pm(c.red) << 16) | (pm(c.green) << 8) | pm(c.blue);
        }
    }
    cairo_surface_mark_dirty(s);
    return encode(s);
}

void registerImage(const std::string& name, std::vector<unsigned char> bytes) {
    struct Kept {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    // A deque leaves its elements in place when it grows; a vector would move them and invalidate
    // the pointers handed out below.
    static std::deque<Kept> kept;
    kept.push_back(Kept{name, std::move(bytes)});
    ImageResource entry{kept.back().name.c_str(), kept.back().bytes.data(),
                        static_cast<unsigned long>(kept.back().bytes.size())};
    registerImageResources(&entry, 1);
}

void RecordingListener::valueChanged(CDrawContext*, CControl* control) {
    calls.push_back(ListenerCall{control, control->getValue()});
}

long RecordingListener::controlModifierClicked(CDrawContext*, CControl*, long buttons) {
    modifierClicks.push_back(buttons);
    return modifierAnswer;
}

// A missing focus view and one that is not a control both end as -1, because dynamic_cast passes
// null through.
void RecordingEditor::beginEdit(long index) {
    events.push_back("begin " + std::to_string(index));
    CView* focus = frame ? frame->getFocusView() : nullptr;
    CControl* control = dynamic_cast<CControl*>(focus);
    focusAtBegin.push_back(control ? control->getTag() : -1);
}

void RecordingEditor::endEdit(long index) {
    events.push_back("end " + std::to_string(index));
}

void RecordingEditor::idle() {
    ++idles;
    PluginGUIEditor::idle();
}

// Shared by all tests in the process, so they compare it with a count taken at their start.
int CountedView::alive = 0;

CountedView::CountedView(const CRect& r) : CView(r) {
    ++alive;
}

CountedView::~CountedView() {
    --alive;
}

void CountedView::mouse(CDrawContext*, CPoint&, long) {
    ++clicks;
}

void CountedView::draw(CDrawContext* context) {
    context->setFillColor(fill);
    context->fillRect(size);
    setDirty(false);
}

}  // namespace guitest
