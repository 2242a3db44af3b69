// SPDX-License-Identifier: ISC
// The private boundary between the frame and the windowing system. The frame
// draws into surface() and calls present() to show what it drew; the backend
// feeds window events back through pumpEvents() and answers pointer queries.
// Controls never see this interface.
//
// Scale: the frame works in units; the surface and the window have scale
// pixels per unit. Areas and sizes handed to a backend are in units, and the
// points it reports (pointer, events) are in units too.
#pragma once

#include <memory>

#include "CGeometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame;
class PointerSource;

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    // The image the frame draws into (scale pixels per frame unit).
    virtual cairo_surface_t* surface() = 0;
    // Shows the given area of the surface on screen (nothing offscreen).
    virtual void present(const CRect& area) = 0;
    // New size: the surface is made anew (blank) and the window resized.
    virtual void resize(CCoord width, CCoord height) = 0;
    virtual PointerSource& pointer() = 0;
    // Handles pending window events for the frame and returns.
    virtual void pumpEvents(CFrame& frame) = 0;
    // The native window, or null.
    virtual void* nativeWindow() const = 0;
    // The file descriptor that becomes readable when window events wait, or -1.
    virtual int eventDescriptor() const { return -1; }
};

// Pixels per unit, and the conversions between the two.
struct PixelScale {
    double scale = 1.0;
    // The whole pixels an area in units covers.
    CRect toPixels(const CRect& area) const;
    // A size in units as whole pixels (at least 1).
    int toPixels(CCoord units) const;
    // The unit a pixel lies in.
    CCoord toUnits(int pixel) const;
    // The units covering an area in pixels.
    CRect toUnits(const CRect& pixels) const;
};

std::unique_ptr<FrameBackend> createOffscreenBackend(CCoord width, CCoord height,
                                                     double scale = 1.0);
// A child window of the given X11 window on a connection of its own; null when
// no display can be opened or the parent is not a window there.
std::unique_ptr<FrameBackend> createX11Backend(void* parentWindow, CCoord width, CCoord height,
                                               double scale = 1.0);

}  // namespace VSTGUI
