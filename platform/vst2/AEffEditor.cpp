// SPDX-License-Identifier: ISC
#include "AEffEditor.h"

// Gives the answers of an editor with nothing to show: requests are refused with false or 0 and
// their arguments ignored, until a subclass overrides them.
bool AEffEditor::getRect(ERect** rect) {
    // Cleared so that a caller ignoring the result does not use a stale pointer.
    if (rect != nullptr) *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* window) {
    (void)window;
    return false;
}

void AEffEditor::close() {
    // Makes isOpen() answer false again.
    systemWindow = nullptr;
}

VstInt32 AEffEditor::mouse(VstInt32 x, VstInt32 y) {
    (void)x;
    (void)y;
    return 0;
}

VstInt32 AEffEditor::key(VstInt32 keyCode) {
    (void)keyCode;
    return 0;
}

bool AEffEditor::onKeyDown(VstKeyCode& keyCode) {
    (void)keyCode;
    return false;
}

bool AEffEditor::onKeyUp(VstKeyCode& keyCode) {
    (void)keyCode;
    return false;
}

bool AEffEditor::onWheel(float distance) {
    (void)distance;
    return false;
}

bool AEffEditor::setKnobMode(VstInt32 mode) {
    (void)mode;
    return false;
}
