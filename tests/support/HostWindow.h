// The host's side of an editor on an X display: a top-level window the
// editor embeds in, read back as a picture, and a pointer driven through
// XTest from a connection of its own (so that it can run on a second thread
// while the editor's mouse loop holds the first). The X headers stay in the
// .cpp: their macros clash with GoogleTest's names.
#pragma once

#include <string>

#include "Picture.h"

class HostWindow {
public:
    // A window at (x, y) on the screen.
    HostWindow(const std::string& displayName, int width, int height, int x = 0, int y = 0);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The window id as hosts hand it to effEditOpen; null without a display.
    void* handle() const;
    // How many windows this window holds now (-1 when unknown).
    int childCount() const;
    // The size of any window on the same display; false when it cannot be read.
    bool sizeOf(void* window, int& width, int& height) const;
    // What the window shows in (0, 0, width, height).
    Picture capture(int width, int height) const;
    // A point of the window in screen coordinates.
    bool toScreen(int x, int y, int& screenX, int& screenY) const;

private:
    void* display;
    unsigned long window = 0;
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
