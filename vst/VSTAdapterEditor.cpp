// The editor adapter: every host editor request goes to the effect's editor;
// opening installs the idle timer and closing removes it.
#include "VSTAdapterEditor.h"

#include "QNEditor.h"
#include "VSTAdapter.h"

void VSTAdapterIdleCallback(platform::EventLoopTimerRef, void* userData) {
    if (userData != nullptr) static_cast<VSTAdapterEditor*>(userData)->idle();
}

VSTAdapterEditor::VSTAdapterEditor(QNEditor* editor, VSTAdapter* adapter)
    : AEffEditor(adapter), effectEditor(editor) {}

bool VSTAdapterEditor::getRect(ERect** rect) { return effectEditor->getRect(rect); }

bool VSTAdapterEditor::open(void* window) {
    if (!effectEditor->open(window)) return false;
    if (idleTimer == nullptr) {
        platform::installEventLoopTimer(platform::getCurrentEventLoop(), IDLE_PERIOD_SECONDS,
                                        IDLE_PERIOD_SECONDS, VSTAdapterIdleCallback, this,
                                        &idleTimer);
    }
    return true;
}

void VSTAdapterEditor::close() {
    if (idleTimer != nullptr) platform::removeEventLoopTimer(idleTimer);
    idleTimer = nullptr;
    effectEditor->close();
}

bool VSTAdapterEditor::isOpen() { return effectEditor->isOpen(); }

void VSTAdapterEditor::idle() {
    if (idling) return;
    // Cleared on every way out, also when the editor's idle throws.
    struct IdleScope {
        explicit IdleScope(bool& flag_) : flag(flag_) { flag = true; }
        ~IdleScope() { flag = false; }
        bool& flag;
    } scope(idling);
    effectEditor->idle();
}

void VSTAdapterEditor::draw(ERect* rect) { effectEditor->draw(rect); }

VstInt32 VSTAdapterEditor::mouse(VstInt32 x, VstInt32 y) {
    return effectEditor->mouse(x, y) ? 1 : 0;
}

bool VSTAdapterEditor::onKeyDown(VstKeyCode& keyCode) { return effectEditor->onKeyDown(keyCode); }

bool VSTAdapterEditor::onKeyUp(VstKeyCode& keyCode) { return effectEditor->onKeyUp(keyCode); }

bool VSTAdapterEditor::onWheel(float distance) { return effectEditor->onWheel(distance); }

bool VSTAdapterEditor::setKnobMode(VstInt32 mode) { return effectEditor->setKnobMode(mode) != 0; }
