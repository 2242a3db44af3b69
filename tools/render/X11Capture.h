// SPDX-License-Identifier: ISC
// The screenshot's picture: the host window and the private X server come
// from the shared window module; this writes what the window showed as a PNG.
#pragma once

#include <string>

#include "window/HostWindow.h"
#include "window/PrivateXServer.h"

namespace vodrin::render {

using window::HostWindow;
using window::Pixels;
using window::PrivateXServer;
using window::WindowPlace;

// Writes `pixels` as an opaque PNG; throws std::runtime_error when it cannot.
void writePng(const Pixels& pixels, const std::string& path);

}  // namespace vodrin::render
