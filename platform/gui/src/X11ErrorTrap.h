// SPDX-License-Identifier: ISC
// Catches X errors around calls that may fail for reasons outside our control
// (a parent window that is gone or was never one), instead of letting Xlib's
// default handler end the process. Installed only for the scope it guards.
#pragma once

#include <X11/Xlib.h>

namespace VSTGUI {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
    // Waits for the server to answer everything sent so far; true when an error came back.
    bool failed();

private:
    Display* display;
    XErrorHandler previous;
};

}  // namespace VSTGUI
