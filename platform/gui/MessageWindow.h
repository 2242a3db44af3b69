// SPDX-License-Identifier: ISC
// A small modal note window of the kit: a message, an explanation and an OK
// button. It runs on its own Display connection on the calling thread.
#pragma once

namespace VSTGUI {

class MessageWindow {
public:
    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Opens the window (over transientFor, an X11 window id, when given); false
    // when no display can be reached.
    bool open(const char* message, const char* explanation, unsigned long transientFor = 0);
    // Handles pending events; answers true once the user has dismissed the
    // window (OK, Return, Escape or closing it).
    bool pumpEvents(bool wait);
    // Opens, waits until dismissed, closes. False when it could not be shown.
    static bool run(const char* message, const char* explanation, unsigned long transientFor = 0);
    void close();

    // The window id while open, else 0; where the OK button lies in it.
    unsigned long getWindow() const;
    void getOkButton(long& left, long& top, long& right, long& bottom) const;

private:
    struct Impl;
    Impl* impl;
};

}  // namespace VSTGUI
