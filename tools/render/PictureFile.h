// SPDX-License-Identifier: ISC
// A picture written in the format its file name asks for: PNG through
// cairo's image surface, SVG and PDF through its vector surfaces. Anything
// else is refused by name before any work is done.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace vodrin::render {

enum class PictureKind { png, svg, pdf };

// The kind `path`'s extension names (".png", ".svg", ".pdf", any case).
// Throws UsageError naming `path` and the three otherwise.
PictureKind pictureKindOf(const std::string& path);

// Draws `width` x `height` points with `draw` into `path` as `kind`; throws
// HostError "cannot write NAME: reason", NAME being `shownAs` when given (the
// final name of a temporary file).
void writePicture(PictureKind kind, int width, int height, const std::string& path,
                  const std::string& shownAs, const std::function<void(cairo_t*)>& draw);

}  // namespace vodrin::render
