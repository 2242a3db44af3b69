// SPDX-License-Identifier: ISC
// The editor adapter: every host editor request goes to the core's editor
// part, with the host's records copied into the kit's and back.
#include "VSTAdapterEditor.h"

#include "QNEditor.h"
#include "VSTAdapter.h"

namespace {

VSTGUI::ERect kitRect(const ERect& rect) {
    return VSTGUI::ERect{rect.top, rect.left, rect.bottom, rect.right};
}

VSTGUI::VstKeyCode kitKey(const VstKeyCode& key) {
    return VSTGUI::VstKeyCode{key.character, key.virt, key.modifier};
}

}  // namespace

VSTAdapterEditor::VSTAdapterEditor(QNEditor* editor, VSTAdapter* adapter)
    : AEffEditor(adapter), pluginEditor(editor) {}

bool VSTAdapterEditor::getRect(ERect** rect) {
    if (rect == nullptr) return pluginEditor.getRect(nullptr);
    VSTGUI::ERect* kit = nullptr;
    bool answer = pluginEditor.getRect(&kit);
    if (kit == nullptr) {
        *rect = nullptr;
        return answer;
    }
    hostRect = ERect{kit->top, kit->left, kit->bottom, kit->right};
    *rect = &hostRect;
    return answer;
}

bool VSTAdapterEditor::open(void* window) {
    return pluginEditor.open(window);
}

void VSTAdapterEditor::close() {
    pluginEditor.close();
}

bool VSTAdapterEditor::isOpen() {
    return pluginEditor.isOpen();
}

void VSTAdapterEditor::idle() {
    pluginEditor.idle();
}

void VSTAdapterEditor::draw(ERect* rect) {
    if (rect == nullptr) {
        pluginEditor.draw(nullptr);
        return;
    }
    VSTGUI::ERect area = kitRect(*rect);
    pluginEditor.draw(&area);
}

VstInt32 VSTAdapterEditor::mouse(VstInt32 x, VstInt32 y) {
    return pluginEditor.mouse(x, y) ? 1 : 0;
}

bool VSTAdapterEditor::onKeyDown(VstKeyCode& keyCode) {
    VSTGUI::VstKeyCode key = kitKey(keyCode);
    return pluginEditor.keyDown(key);
}

bool VSTAdapterEditor::onKeyUp(VstKeyCode& keyCode) {
    VSTGUI::VstKeyCode key = kitKey(keyCode);
    return pluginEditor.keyUp(key);
}

bool VSTAdapterEditor::onWheel(float distance) {
    return pluginEditor.wheel(distance);
}

bool VSTAdapterEditor::setKnobMode(VstInt32 mode) {
    return pluginEditor.setKnobMode(mode);
}
