// SPDX-License-Identifier: ISC
// The tests' host window: the tools' window module (vodrin_window) with the
// display named and the picture in the tests' form, plus a pointer driven
// through XTest from a connection of its own (so that it can run on a second
// thread while the editor's mouse loop holds the first). The X headers stay in
// the .cpp: their macros clash with GoogleTest's names.
#pragma once

#include <string>

#include "Picture.h"
#include "window/HostWindow.h"

class HostWindow : public vodrin::window::HostWindow {
public:
    // A window at (x, y) on the screen.
    HostWindow(const std::string& displayName, int width, int height, int x = 0, int y = 0)
        : vodrin::window::HostWindow(width, height,
                                     vodrin::window::WindowPlace{displayName, "", x, y}) {}

    // What the window shows in (0, 0, width, height).
    Picture capture(int width, int height) const;
};

// A synthetic mouse on its own connection; every call is flushed at once.
class XTestPointer {
public:
    explicit XTestPointer(const std::string& displayName);
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool usable() const;
    void moveTo(int screenX, int screenY);
    void pressLeft();
    void releaseLeft();

private:
    void* display;
};
