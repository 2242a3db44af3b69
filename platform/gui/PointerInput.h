// SPDX-License-Identifier: ISC
// The input-source boundary: controls never ask the windowing system for the
// pointer. Their mouse loops call CDrawContext/CView getMouseLocation and
// getMouseButtons, which ask the frame's PointerSource. The X11 backend
// answers with XQueryPointer; tests install a ScriptedPointer.
#pragma once

#include <vector>

#include "CConstants.h"
#include "CGeometry.h"

namespace VSTGUI {

// Where the pointer is (frame coordinates) and which buttons and modifiers
// (CButton bits) are down.
struct PointerState {
    CPoint where;
    long buttons = 0;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // The current state, without moving on.
    virtual PointerState current() = 0;
    // Moves on to the next state and answers it. A live source answers the
    // pointer as it is now for both.
    virtual PointerState next() = 0;
};

// A scripted pointer path: a queue of states. current() answers the state at
// the head; next() drops the head and answers the new one. After the last
// state the pointer stays where it was with every button released, so a mouse
// loop always ends.
class ScriptedPointer : public PointerSource {
public:
    ScriptedPointer() = default;
    ScriptedPointer& add(CPoint where, long buttons) {
        PointerState s;
        s.where = where;
        s.buttons = buttons;
        states.push_back(s);
        return *this;
    }
    // Adds the states of a straight drag from one point to another in the given
    // number of equal steps (both ends included), all with the same buttons.
    ScriptedPointer& addDrag(CPoint from, CPoint to, int steps, long buttons);

    PointerState current() override;
    PointerState next() override;
    // States not yet reached by next().
    std::size_t remaining() const {
        return position < states.size() ? states.size() - position - 1 : 0;
    }

private:
    std::vector<PointerState> states;
    std::size_t position = 0;
};

}  // namespace VSTGUI
