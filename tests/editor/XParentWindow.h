// A host's window for the editor on an X display: a plain top-level window
// that the editor's frame puts its child window into, and a way to read the
// size of any window. The X headers stay in the .cpp (their macros clash
// with GoogleTest's names).
#pragma once

#include <string>

class XParentWindow {
public:
    XParentWindow(const std::string& displayName, int width, int height);
    ~XParentWindow();
    XParentWindow(const XParentWindow&) = delete;
    XParentWindow& operator=(const XParentWindow&) = delete;

    // The window id as hosts hand it to an editor, or null without a display.
    void* handle() const;
    // The size of a window on the same display; false when it cannot be read.
    bool sizeOf(void* window, int& width, int& height) const;
    // How many windows the host's window holds now (-1 when unknown).
    int childCount() const;

private:
    void* display;
    unsigned long window = 0;
};
