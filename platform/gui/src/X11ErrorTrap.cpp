// SPDX-License-Identifier: ISC
#include "X11ErrorTrap.h"

namespace VSTGUI {

namespace {

// The kit's X calls run on the user-interface thread only, so one flag will do.
int trappedErrors = 0;

int countError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* d) : display(d) {
    XSync(display, False);
    trappedErrors = 0;
    previous = XSetErrorHandler(countError);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
}

bool X11ErrorTrap::failed() {
    XSync(display, False);
    return trappedErrors != 0;
}

}  // namespace VSTGUI
