// SPDX-License-Identifier: ISC
#include "Vst3EditorView.h"

#include <cstring>

#include "QNEditor.h"
#include "Vst3EditController.h"
#include "Vst3Ids.h"

namespace vst3adapter {

using namespace vst3;

// Embeds the editor's window in the host's and drives it from the host's run loop. The host must
// set a frame first: attached() asks it for the run loop, opens the editor, and registers a
// descriptor handler and a timer, which both lead to idleEditor(). detach() undoes this for
// removed(), for an attach that throws and for the destructor. The view holds a reference on the
// controller all its life, because the editor comes from the controller's core.
Vst3EditorView::Vst3EditorView(QNEditor* editor_, Vst3EditController* controller_)
    : editor(editor_), controller(controller_) {
    controller->addRef();
}

Vst3EditorView::~Vst3EditorView() {
    // A host that lets the view go while attached: close the window all the same.
    detach();
    if (frame != nullptr) frame->release();
    // Must come before the release, which may drop the last reference and destroy the controller.
    controller->viewGone();
    controller->release();
}

tresult Vst3EditorView::queryInterface(TUIDPtr iid, void** obj) {
    IPlugView* view = this;
    return answerQuery(*this, iid, obj,
                       {{FUnknown_iid, view},
                        {IPlugView_iid, view},
                        {IEventHandler_iid, static_cast<IEventHandler*>(this)},
                        {ITimerHandler_iid, static_cast<ITimerHandler*>(this)}});
}

tresult Vst3EditorView::isPlatformTypeSupported(FIDString type) {
    return type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue
                                                                                    : kResultFalse;
}

tresult Vst3EditorView::attached(void* parent, FIDString type) {
    try {
        if (isPlatformTypeSupported(type) != kResultTrue || parent == nullptr) return kResultFalse;
        if (attachedNow) return kResultFalse;
        // Without the host's run loop the editor would never draw nor see an event.
        void* loop = nullptr;
        if (frame == nullptr ||
            frame->queryInterface(uidPointer(IRunLoop_iid), &loop) != kResultOk || loop == nullptr)
            return kResultFalse;
        // The query handed over a reference; it is given back below if the window does not open,
        // and otherwise in detach().
        runLoop = static_cast<IRunLoop*>(loop);
        if (!editor.open(parent, false)) {
            runLoop->release();
            // Back to null, so that a later detach() does not release the loop a second time.
            runLoop = nullptr;
            return kResultFalse;
        }
        // Set before the registrations: if one of them throws, detach() closes the window too. The
        // idleEditor() call below also needs it.
        attachedNow = true;
        VSTGUI::CFrame* kitFrame = editor.getEditor()->getFrame();
        // With no descriptor to watch, the timer alone drives the editor.
        int descriptor = kitFrame != nullptr ? kitFrame->getEventDescriptor() : -1;
        if (descriptor >= 0)
            watchingDescriptor = runLoop->registerEventHandler(this, descriptor) == kResultOk;
        // The result is remembered, as for the descriptor, so that detach() unregisters only what
        // the loop accepted.
        timerRunning = runLoop->registerTimer(this, TIMER_PERIOD_MS) == kResultOk;
        idleEditor();
        return kResultOk;
    } catch (...) {
        detach();
        return kInternalError;
    }
}

void Vst3EditorView::detach() {
    // Each part is cleared as it is undone, so a second call does nothing, as when the destructor
    // follows removed(). The handlers go before the window closes, while the run loop is still
    // referenced.
    if (runLoop != nullptr) {
        if (timerRunning) runLoop->unregisterTimer(this);
        if (watchingDescriptor) runLoop->unregisterEventHandler(this);
        timerRunning = false;
        watchingDescriptor = false;
        runLoop->release();
        runLoop = nullptr;
    }
    if (attachedNow) {
        // Cleared before close(), so that an idle reached while the window is closing returns at
        // once.
        attachedNow = false;
        try {
            editor.close();
        } catch (...) {
        }
    }
}

tresult Vst3EditorView::removed() {
    if (!attachedNow) return kResultFalse;
    detach();
    return kResultOk;
}

// The editor's idle never runs inside itself (a control's mouse loop pumps
// events, which may reach the run loop's handlers again).
void Vst3EditorView::idleEditor() {
    if (!attachedNow) return;
    try {
        editor.idle();
    } catch (...) {
    }
}

void Vst3EditorView::onFDIsSet(FileDescriptor) {
    idleEditor();
}

void Vst3EditorView::onTimer() {
    idleEditor();
}

tresult Vst3EditorView::onWheel(float distance) {
    try {
        return attachedNow && editor.wheel(distance) ? kResultTrue : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

// Keys reach the editor's own window through X11; the host's copies are not handled twice.
tresult Vst3EditorView::onKeyDown(char16, int16, int16) {
    return kResultFalse;
}

tresult Vst3EditorView::onKeyUp(char16, int16, int16) {
    return kResultFalse;
}

bool Vst3EditorView::currentSize(ViewRect& rect) {
    int32_t width = 0;
    int32_t height = 0;
    if (!editor.getSize(&width, &height)) return false;
    // The origin is always 0, 0, so right and bottom are the width and height; onSize and
    // checkSizeConstraint rely on it.
    rect = ViewRect{0, 0, width, height};
    return true;
}

tresult Vst3EditorView::getSize(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    try {
        return currentSize(*size) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

// The window has the background picture's size: any other size is declined.
tresult Vst3EditorView::onSize(ViewRect* newSize) {
    if (newSize == nullptr) return kInvalidArgument;
    ViewRect own{};
    if (!currentSize(own)) return kResultFalse;
    // Compares extents and not corners: for a 400 by 300 window, a rectangle from (10, 20) to
    // (410, 320) is accepted.
    bool same =
        newSize->right - newSize->left == own.right && newSize->bottom - newSize->top == own.bottom;
    return same ? kResultOk : kResultFalse;
}

tresult Vst3EditorView::onFocus(TBool) {
    return kResultOk;
}

tresult Vst3EditorView::setFrame(IPlugFrame* newFrame) {
    // Referenced before the old one is released, so that setting the same frame again cannot drop
    // its last reference in between.
    if (newFrame != nullptr) newFrame->addRef();
    if (frame != nullptr) frame->release();
    frame = newFrame;
    return kResultOk;
}

tresult Vst3EditorView::canResize() {
    return kResultFalse;
}

tresult Vst3EditorView::checkSizeConstraint(ViewRect* rect) {
    if (rect == nullptr) return kInvalidArgument;
    ViewRect own{};
    if (!currentSize(own)) return kResultFalse;
    // Keeps the corner the host proposed and replaces the extent: with a width of 400, a left of
    // 10 gives a right of 410.
    rect->right = rect->left + own.right;
    rect->bottom = rect->top + own.bottom;
    return kResultTrue;
}

}  // namespace vst3adapter
