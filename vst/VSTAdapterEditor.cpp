// SPDX-License-Identifier: ISC
// The editor adapter: every host editor request goes to the core's editor
// part, with the host's records copied into the kit's and back.
#include "VSTAdapterEditor.h"

#include "QNEditor.h"
#include "VSTAdapter.h"

namespace {

// Passes the host's editor calls to a QNPluginEditor, copying rectangles and key codes between two
// sets of record types. The part is either built at once from a given editor or made on demand by
// editorPart(). Requests for the rectangle, opening and input go through editorPart() and may
// create the editor; closing, idling, drawing and the state queries look at the part directly and
// do nothing, or answer false, while there is none.
VSTGUI::ERect kitRect(const ERect& rect) {
    return VSTGUI::ERect{rect.top, rect.left, rect.bottom, rect.right};
}

VSTGUI::VstKeyCode kitKey(const VstKeyCode& key) {
    return VSTGUI::VstKeyCode{key.character, key.virt, key.modifier};
}

}  // namespace

// Here plugin stays null, so editorPart() only ever returns this part.
VSTAdapterEditor::VSTAdapterEditor(QNEditor* editor, VSTAdapter* adapter)
    : AEffEditor(adapter), part(std::make_unique<QNPluginEditor>(editor)) {}

// Stores just the address, so the plug-in must stay alive for as long as an editor may still be
// requested.
VSTAdapterEditor::VSTAdapterEditor(QNPlugin& plugin_, VSTAdapter* adapter)
    : AEffEditor(adapter), plugin(&plugin_) {}

VSTAdapterEditor::~VSTAdapterEditor() = default;

QNPluginEditor* VSTAdapterEditor::editorPart() {
    // If the plug-in returns no editor, part stays null and the next request asks again.
    if (part == nullptr && plugin != nullptr) {
        QNEditor* editor = plugin->getEditor();
        if (editor != nullptr) part = std::make_unique<QNPluginEditor>(editor);
    }
    return part.get();
}

bool VSTAdapterEditor::hasIdleTimer() const {
    return part != nullptr && part->hasIdleTimer();
}

bool VSTAdapterEditor::getRect(ERect** rect) {
    QNPluginEditor* pluginEditor = editorPart();
    if (pluginEditor == nullptr) {
        if (rect != nullptr) *rect = nullptr;
        return false;
    }
    // A host may ask without wanting the rectangle; there is then nothing to convert.
    if (rect == nullptr) return pluginEditor->getRect(nullptr);
    VSTGUI::ERect* kit = nullptr;
    bool answer = pluginEditor->getRect(&kit);
    if (kit == nullptr) {
        *rect = nullptr;
        return answer;
    }
    // The host gets a pointer that it reads after this call returns, so the copy lives in a
    // member. The next successful call overwrites it.
    hostRect = ERect{kit->top, kit->left, kit->bottom, kit->right};
    *rect = &hostRect;
    return answer;
}

bool VSTAdapterEditor::open(void* window) {
    QNPluginEditor* pluginEditor = editorPart();
    return pluginEditor != nullptr && pluginEditor->open(window);
}

// Closing never makes the editor: one that was never made has nothing open.
void VSTAdapterEditor::close() {
    if (part != nullptr) part->close();
}

bool VSTAdapterEditor::isOpen() {
    return part != nullptr && part->isOpen();
}

void VSTAdapterEditor::idle() {
    if (part != nullptr) part->idle();
}

void VSTAdapterEditor::draw(ERect* rect) {
    // A redraw request is no reason to create an editor that was never opened.
    if (part == nullptr) return;
    if (rect == nullptr) {
        part->draw(nullptr);
        return;
    }
    VSTGUI::ERect area = kitRect(*rect);
    part->draw(&area);
}

VstInt32 VSTAdapterEditor::mouse(VstInt32 x, VstInt32 y) {
    QNPluginEditor* pluginEditor = editorPart();
    // The && binds tighter than the ?:, so a missing editor gives 0, as an unhandled click does.
    return pluginEditor != nullptr && pluginEditor->mouse(x, y) ? 1 : 0;
}

bool VSTAdapterEditor::onKeyDown(VstKeyCode& keyCode) {
    QNPluginEditor* pluginEditor = editorPart();
    // The editor works on a copy, so the host's record is left as it was.
    VSTGUI::VstKeyCode key = kitKey(keyCode);
    return pluginEditor != nullptr && pluginEditor->keyDown(key);
}

bool VSTAdapterEditor::onKeyUp(VstKeyCode& keyCode) {
    QNPluginEditor* pluginEditor = editorPart();
    VSTGUI::VstKeyCode key = kitKey(keyCode);
    return pluginEditor != nullptr && pluginEditor->keyUp(key);
}

bool VSTAdapterEditor::onWheel(float distance) {
    QNPluginEditor* pluginEditor = editorPart();
    return pluginEditor != nullptr && pluginEditor->wheel(distance);
}

bool VSTAdapterEditor::setKnobMode(VstInt32 mode) {
    QNPluginEditor* pluginEditor = editorPart();
    return pluginEditor != nullptr && pluginEditor->setKnobMode(mode);
}
