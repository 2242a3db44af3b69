// SPDX-License-Identifier: ISC
// The effect's editor as a VST3 view on X11. The host gives it a frame and a
// parent window; the view opens the editor there and asks the frame for the
// host's run loop, which then calls the view when the editor's display
// connection has events and on a steady timer. No thread of ours runs: every
// draw and every event is handled inside those calls, on the host's
// user-interface thread.
//
// One object answers IPlugView, IEventHandler and ITimerHandler with a single
// reference count. It keeps a reference on its controller, which owns the
// editor and the effect it is bound to, so both outlive the view whatever
// order the host releases things in.
#pragma once

#include <atomic>

#include "QNPluginEditor.h"
#include "Vst3Object.h"
#include "Vst3View.h"

namespace vst3adapter {

class Vst3EditController;

class Vst3EditorView final : public Vst3RefCounted<Vst3EditorView, vst3::IPlugView,
                                                   vst3::IEventHandler, vst3::ITimerHandler> {
public:
    // Milliseconds between timer ticks: the editor's one idle period.
    static constexpr vst3::TimerInterval TIMER_PERIOD_MS = QNPluginEditor::IDLE_PERIOD_MS;

    // The editor stays the controller's; the view holds a reference on the controller.
    Vst3EditorView(QNEditor* editor, Vst3EditController* controller);

    vst3::tresult queryInterface(vst3::TUIDPtr iid, void** obj) override;

    vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult attached(void* parent, vst3::FIDString type) override;
    vst3::tresult removed() override;
    vst3::tresult onWheel(float distance) override;
    vst3::tresult onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult getSize(vst3::ViewRect* size) override;
    vst3::tresult onSize(vst3::ViewRect* newSize) override;
    vst3::tresult onFocus(vst3::TBool state) override;
    vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult canResize() override;
    vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

    void onFDIsSet(vst3::FileDescriptor fd) override;
    void onTimer() override;

private:
    friend Vst3RefCounted;
    ~Vst3EditorView();
    void detach();
    void idleEditor();
    bool currentSize(vst3::ViewRect& rect);

    QNPluginEditor editor;
    Vst3EditController* controller;
    vst3::IPlugFrame* frame = nullptr;
    vst3::IRunLoop* runLoop = nullptr;
    bool attachedNow = false;
    bool watchingDescriptor = false;
    bool timerRunning = false;
};

}  // namespace vst3adapter
