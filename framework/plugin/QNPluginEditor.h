// SPDX-License-Identifier: ISC
// QNPluginEditor: the format-neutral part of presenting an effect's editor
// (a QNEditor) to a host: size, open into the host's parent window, close,
// idle, input, and a repeating idle timer on the user-interface thread's
// event loop while the editor is open. Idling never runs inside itself: the
// kit's event handling fires due timers, and a tick must not start a second
// idle inside the first.
#pragma once

#include <cstdint>

#include "EditorTypes.h"
#include "EventLoopTimer.h"

class QNEditor;

class QNPluginEditor {
public:
    // The editor's one idle period: time from opening to the first idle tick,
    // and between ticks (25 a second), whether our timer or the host's run
    // loop drives it.
    static constexpr double IDLE_PERIOD_SECONDS = 0.04;
    static constexpr int32_t IDLE_PERIOD_MS = 40;
    // How knobs drag in a format whose host sets no knob mode (LV2): linearly,
    // up and right raise (the kit's kLinearMode). A host that sets a mode
    // (VST 2.4, VST3) has its own way through setKnobMode.
    static constexpr int32_t KNOB_MODE_WITHOUT_HOST = 2;

    // The editor stays owned by the caller and must outlive this object's use.
    explicit QNPluginEditor(QNEditor* editor);
    // Closes the editor (and removes the timer) when it is still open.
    ~QNPluginEditor();

    QNPluginEditor(const QNPluginEditor&) = delete;
    QNPluginEditor& operator=(const QNPluginEditor&) = delete;

    QNEditor* getEditor() const { return editor; }

    // A pointer to the editor's own rectangle; true when the editor has one.
    bool getRect(VSTGUI::ERect** rect);
    // The window's size in pixels; false (and 0 x 0) when the editor has none.
    bool getSize(int32_t* width, int32_t* height);
    // Opens the editor in the host's parent window (an X11 window id) and
    // installs the idle timer once; false, and no timer, when the editor refuses.
    // A format whose host drives the editor's idle itself (a run loop that
    // calls back) opens without the timer.
    bool open(void* parentWindow, bool withIdleTimer = true);
    // Removes the idle timer, then closes the editor.
    void close();
    bool isOpen();
    // The editor's idle work; a call made while it runs returns at once.
    void idle();
    void draw(VSTGUI::ERect* rect);
    bool mouse(int32_t x, int32_t y);
    bool keyDown(VSTGUI::VstKeyCode& key);
    bool keyUp(VSTGUI::VstKeyCode& key);
    bool wheel(float distance);
    bool setKnobMode(int32_t mode);

    // Whether the idle timer is installed now.
    bool hasIdleTimer() const { return idleTimer != nullptr; }

private:
    static void idleTick(platform::EventLoopTimerRef timer, void* userData);

    QNEditor* editor;
    platform::EventLoopTimerRef idleTimer = nullptr;
    bool idling = false;
};
