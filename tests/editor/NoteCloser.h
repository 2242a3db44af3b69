// SPDX-License-Identifier: ISC
// Closes a top-level window by its title on an X display, as a window
// manager's close button does (WM_DELETE_WINDOW). Kept apart from the test
// code because the X headers' macros clash with GoogleTest's names.
//
// Xlib runs here without thread support, so the connection is opened by the
// constructor, before the code under test opens its own on another thread,
// and the finding may then run on a helper thread.
#pragma once

#include <string>

class NoteCloser {
public:
    explicit NoteCloser(const std::string& displayName);
    ~NoteCloser();
    NoteCloser(const NoteCloser&) = delete;
    NoteCloser& operator=(const NoteCloser&) = delete;

    bool connected() const { return display != nullptr; }
    // Looks for the window for up to about five seconds; answers whether it
    // was found and asked to close.
    bool closeWindowTitled(const std::string& title);

private:
    void* display;
};
