// SPDX-License-Identifier: ISC
// The neutral editor part: every request goes to the effect's editor; opening
// installs the idle timer and closing removes it.
#include "QNPluginEditor.h"

#include "QNEditor.h"

// Forwards the host's size, input, drawing and knob mode requests to a borrowed QNEditor, and
// keeps two things of its own: the idle timer and the idling flag. The timer is installed only
// after the editor has opened, with this object as its user data, so each tick travels through
// idleTick into idle. Both close and the destructor remove the timer, because a later tick would
// reach an object that is gone.
static_assert(QNPluginEditor::KNOB_MODE_WITHOUT_HOST == VSTGUI::kLinearMode,
              "formats without a host knob mode drag linearly");
static_assert(QNPluginEditor::IDLE_PERIOD_MS == 40 && QNPluginEditor::IDLE_PERIOD_SECONDS == 0.04,
              "one idle period, in two units");

QNPluginEditor::QNPluginEditor(QNEditor* editor_) : editor(editor_) {}

QNPluginEditor::~QNPluginEditor() {
    // The editor may already be gone; only the timer is ours to remove.
    if (idleTimer != nullptr) platform::removeEventLoopTimer(idleTimer);
    idleTimer = nullptr;
}

void QNPluginEditor::idleTick(platform::EventLoopTimerRef, void* userData) {
    if (userData != nullptr) static_cast<QNPluginEditor*>(userData)->idle();
}

bool QNPluginEditor::getRect(VSTGUI::ERect** rect) {
    return editor->getRect(rect);
}

bool QNPluginEditor::getSize(int32_t* width, int32_t* height) {
    VSTGUI::ERect* rect = nullptr;
    // Both tests are needed: the editor may refuse, or agree and still leave the pointer null.
    bool known = editor->getRect(&rect) && rect != nullptr;
    *width = known ? rect->right - rect->left : 0;
    *height = known ? rect->bottom - rect->top : 0;
    return known;
}

bool QNPluginEditor::open(void* parentWindow, bool withIdleTimer) {
    if (!editor->open(parentWindow)) return false;
    // A second open while the timer runs keeps the existing one, so ticks never double.
    if (withIdleTimer && idleTimer == nullptr) {
        platform::installEventLoopTimer(platform::getCurrentEventLoop(), IDLE_PERIOD_SECONDS,
                                        IDLE_PERIOD_SECONDS, idleTick, this, &idleTimer);
    }
    return true;
}

void QNPluginEditor::close() {
    // The timer goes first, so no tick can arrive for an editor that is closing.
    if (idleTimer != nullptr) platform::removeEventLoopTimer(idleTimer);
    idleTimer = nullptr;
    editor->close();
}

bool QNPluginEditor::isOpen() {
    return editor->isOpen();
}

void QNPluginEditor::idle() {
    // The flag belongs to this object, so a nested call from a tick or from the host is dropped,
    // not queued.
    if (idling) return;
    // Cleared on every way out, also when the editor's idle throws.
    struct IdleScope {
        explicit IdleScope(bool& flag_) : flag(flag_) { flag = true; }
        ~IdleScope() { flag = false; }
        bool& flag;
    } scope(idling);
    editor->idle();
}

void QNPluginEditor::draw(VSTGUI::ERect* rect) {
    editor->draw(rect);
}

bool QNPluginEditor::mouse(int32_t x, int32_t y) {
    return editor->mouse(x, y);
}

bool QNPluginEditor::keyDown(VSTGUI::VstKeyCode& key) {
    return editor->onKeyDown(key);
}

bool QNPluginEditor::keyUp(VSTGUI::VstKeyCode& key) {
    return editor->onKeyUp(key);
}

bool QNPluginEditor::wheel(float distance) {
    return editor->onWheel(distance);
}

bool QNPluginEditor::setKnobMode(int32_t mode) {
    return editor->setKnobMode(mode) != 0;
}
