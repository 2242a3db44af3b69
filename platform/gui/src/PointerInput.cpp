// SPDX-License-Identifier: ISC
#include "PointerInput.h"

namespace VSTGUI {

// Plays back a list of pointer states: addDrag() appends evenly spaced points, current() reads the
// one at position and next() moves on. Past the end the buttons read as released, so a loop
// waiting for release finishes.
ScriptedPointer& ScriptedPointer::addDrag(CPoint from, CPoint to, int steps, long buttons) {
    if (steps < 1) steps = 1;
    // Both ends are included: 4 steps from 0 to 8 add 0, 2, 4, 6 and 8.
    for (int i = 0; i <= steps; ++i) {
        CPoint p(from.h + (to.h - from.h) * i / steps, from.v + (to.v - from.v) * i / steps);
        add(p, buttons);
    }
    return *this;
}

PointerState ScriptedPointer::current() {
    if (position < states.size()) return states[position];
    // Past the script: released where it ended.
    PointerState s;
    if (!states.empty()) s.where = states.back().where;
    s.buttons = 0;
    return s;
}

PointerState ScriptedPointer::next() {
    // Advances before reading, so the state at position is seen only if current() is called first.
    if (position < states.size()) ++position;
    return current();
}

}  // namespace VSTGUI
