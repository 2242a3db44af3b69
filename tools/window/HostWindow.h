// SPDX-License-Identifier: ISC
// The host's side of a plug-in editor on X11, shared by `screenshot`, the
// validator's editor checks and the tests: a top-level window of our own on a
// display connection of its own, for an editor to open into; our event pump;
// the window's size following the editor (audioMasterSizeWindow); and a grab of
// what the window shows, its children included. Without a display the window
// is not available and every call does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vodrin::window {

// 0xffRRGGBB per pixel, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

struct WindowPlace {
    std::string display;  // empty: $DISPLAY
    std::string title;
    int x = 0;
    int y = 0;
};

class HostWindow {
public:
    HostWindow(int width, int height, const WindowPlace& place = {});
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool available() const;
    // The X11 window id as effEditOpen takes it; null without a display.
    void* handle() const;
    int width() const;
    int height() const;
    void resize(int width, int height);
    // Puts the pointer at (x, y) of the window, as a user moving the mouse there.
    void movePointer(int x, int y);
    // For HostContext::setWindow: resizes the HostWindow `window` points to.
    static bool resizeFromPlugin(void* window, int width, int height);
    // Answers every event queued on our connection (the editor has its own).
    void pump();
    // How many windows this window holds now (-1 when unknown).
    int childCount() const;
    // The size of any window on the same display; false when it cannot be read.
    bool sizeOf(void* window, int& width, int& height) const;
    // A point of the window in screen coordinates.
    bool toScreen(int x, int y, int& screenX, int& screenY) const;
    // What the window shows in (0, 0, width, height), children included; empty
    // when it cannot be read.
    Pixels capture(int width, int height) const;
    Pixels capture() const { return capture(width(), height()); }
    // X errors seen on any connection of this process since the first window:
    // counted, so that a plug-in's bad request cannot end the host.
    static int errorCount();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vodrin::window
