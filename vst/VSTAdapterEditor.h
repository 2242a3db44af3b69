// VSTAdapterEditor: presents the effect's editor (a QNEditor) to the host as
// the plug-in's AEffEditor, and gives the editor regular idle time with a
// repeating timer on the user-interface thread's event loop while it is open.
#pragma once

#include "AEffEditor.h"
#include "EventLoopTimer.h"

class QNEditor;
class VSTAdapter;

class VSTAdapterEditor : public AEffEditor {
public:
    // Time from opening to the first idle tick, and between ticks (25 a second).
    static constexpr double IDLE_PERIOD_SECONDS = 0.04;

    // The editor stays owned by the adapter, which deletes it before this object.
    VSTAdapterEditor(QNEditor* editor, VSTAdapter* effect);

    bool getRect(ERect** rect) override;
    // Opens the editor in the host's parent window and installs the idle
    // timer once; false (and no timer) when the editor refuses.
    bool open(void* window) override;
    // Removes the idle timer, then closes the editor.
    void close() override;
    bool isOpen() override;
    void idle() override;
    void draw(ERect* rect) override;
    VstInt32 mouse(VstInt32 x, VstInt32 y) override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool onWheel(float distance) override;
    bool setKnobMode(VstInt32 mode) override;

    // Whether the idle timer is installed now.
    bool hasIdleTimer() const { return idleTimer != nullptr; }

protected:
    platform::EventLoopTimerRef idleTimer = nullptr;
    QNEditor* effectEditor;

private:
    // Set while the editor idles: the kit's event handling fires due timers,
    // and the idle timer must not start a second idle inside the first.
    bool idling = false;
};

// The idle timer's procedure; userData is the VSTAdapterEditor.
void VSTAdapterIdleCallback(platform::EventLoopTimerRef timer, void* userData);
