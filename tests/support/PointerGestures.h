// SPDX-License-Identifier: ISC
// A user's pointer gestures through XTest, for a thread other than the
// editor's: while the button is down the editor's mouse loop holds its own
// thread, so the gesture runs beside it.
#pragma once

#include <functional>

#include "EditorWait.h"
#include "HostWindow.h"

// Presses at (x, y) and releases after holdMs.
inline void clickAt(XTestPointer& pointer, int x, int y, int holdMs = 30) {
    pointer.moveTo(x, y);
    pointer.pressLeft();
    sleepMs(holdMs);
    pointer.releaseLeft();
}

// Presses at (x, y), waits until grabbed() holds, moves the pointer `steps`
// times by (dx, dy) 15 ms apart, then waits until letGo() holds (at most
// limitMs) and releases.
inline void dragBy(XTestPointer& pointer, int x, int y, int dx, int dy, int steps,
                   const std::function<bool()>& grabbed, const std::function<bool()>& letGo,
                   int limitMs = 3000) {
    pointer.moveTo(x, y);
    pointer.pressLeft();
    waitFor(grabbed);
    for (int step = 1; step <= steps; ++step) {
        pointer.moveTo(x + dx * step, y + dy * step);
        sleepMs(15);
    }
    waitFor(letGo, limitMs);
    pointer.releaseLeft();
}
