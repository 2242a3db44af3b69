// SPDX-License-Identifier: ISC
// The screenshot's picture: the host window and the private X server come
// from the shared window module; this writes what the window showed as a
// picture (PNG, SVG or PDF).
#pragma once

#include <string>

#include "PictureFile.h"
#include "window/HostWindow.h"
#include "window/PrivateXServer.h"

namespace vodrin::render {

using window::HostWindow;
using window::Pixels;
using window::PrivateXServer;
using window::WindowPlace;

// Writes `pixels` as an opaque picture of `kind`; throws HostError when the
// file cannot be written (naming `shownAs` when given).
void writeCapture(const Pixels& pixels, PictureKind kind, const std::string& path,
                  const std::string& shownAs = "");

}  // namespace vodrin::render
