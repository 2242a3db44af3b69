// SPDX-License-Identifier: ISC
#include "PictureFile.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "HostError.h"
#include "ReplacedFile.h"
#include "UsageError.h"

namespace vodrin::render {

namespace {

using SurfacePointer = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Where cairo's stream writers put their bytes, and the first error met.
struct FileSink {
    // Opened and closed by writePicture; the sink only borrows it.
    FILE* file = nullptr;
    // An errno value, 0 as long as no write has failed.
    int error = 0;
};

// cairo calls this with the FileSink as closure. Its status can only say that writing failed, so
// errno is kept aside for writePicture's message.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<FileSink*>(closure);
    if (std::fwrite(data, 1, length, sink->file) == length) return CAIRO_STATUS_SUCCESS;
    sink->error = errno;
    return CAIRO_STATUS_WRITE_ERROR;
}

std::string lowered(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    // Needs at least one character before the ending, so a path of just ".png" does not match.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Compares a lowered copy, so "Plot.PNG" is a png, while the error quotes the path as it was
// given.
PictureKind pictureKindOf(const std::string& path) {
    const std::string name = lowered(path);
    if (endsWith(name, ".png")) return PictureKind::png;
    if (endsWith(name, ".svg")) return PictureKind::svg;
    if (endsWith(name, ".pdf")) return PictureKind::pdf;
    throw UsageError("cannot write a picture as " + path +
                     ": the name must end in .png, .svg or .pdf");
}

// Calls draw once if the surface comes up, and reports failures from cairo, from a write or from
// closing as one HostError. shownAs replaces path in messages only.
void writePicture(PictureKind kind, int width, int height, const std::string& path,
                  const std::string& shownAs, const std::function<void(cairo_t*)>& draw) {
    const std::string& name = shownAs.empty() ? path : shownAs;
    FileSink sink;
    // Opened before the surface, since cairo may call writeToFile from the moment a stream surface
    // exists. An existing file is emptied here.
    sink.file = std::fopen(path.c_str(), "wb");
    if (sink.file == nullptr) throw vodrin::host::HostError(cannotWrite(name, errno));
    SurfacePointer surface(nullptr, cairo_surface_destroy);
    // PNG is drawn into memory and encoded afterwards, with the size in pixels. SVG and PDF go out
    // through the sink, with the size in points.
    if (kind == PictureKind::png)
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    else if (kind == PictureKind::svg)
        surface.reset(cairo_svg_surface_create_for_stream(writeToFile, &sink, width, height));
    else
        surface.reset(cairo_pdf_surface_create_for_stream(writeToFile, &sink, width, height));
    // cairo's create functions return an error surface, not null, so failure shows only in the
    // status.
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) {
        // The inner scope destroys the context before the surface is finished below.
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                                   cairo_destroy);
        draw(context.get());
        // A cairo context keeps its first error, so one check after draw covers all its calls.
        status = cairo_status(context.get());
    }
    if (status == CAIRO_STATUS_SUCCESS) {
        if (kind == PictureKind::png) {
            // Completes pending drawing before the pixels are read.
            cairo_surface_flush(surface.get());
            status = cairo_surface_write_to_png_stream(surface.get(), writeToFile, &sink);
        } else {
            // The vector surfaces write their last bytes when finished.
            cairo_surface_finish(surface.get());
            status = cairo_surface_status(surface.get());
        }
    }
    // Must come before fclose: destroying a vector surface that was not finished above can still
    // write through the sink.
    surface.reset();
    // fclose writes out what stdio has buffered, so a full disk may show up only here.
    const bool closed = std::fclose(sink.file) == 0;
    // An earlier write error is kept, being closer to the cause.
    if (!closed && sink.error == 0) sink.error = errno;
    if (status != CAIRO_STATUS_SUCCESS || !closed)
        throw vodrin::host::HostError(sink.error != 0 ? cannotWrite(name, sink.error)
                                                      : "cannot write " + name + ": " +
                                                            cairo_status_to_string(status));
}

}  // namespace vodrin::render
