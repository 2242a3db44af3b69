// SPDX-License-Identifier: ISC
// The editor's life cycle: construction, the callback path, open and close,
// and the idle poll that refreshes the controls.
#include "QNEditor.h"

using namespace VSTGUI;

QNEditor::QNEditor(QNEffect* boundEffect)
    : PluginGUIEditor(nullptr), effect(boundEffect),
      parameterCount(boundEffect->getParameterCount()),
      highlightTypes(new int32_t[parameterCount > 0 ? parameterCount : 0]()) {}

// A host may close the plug-in with its window still open: the frame and its
// controls go with the editor rather than outliving it.
QNEditor::~QNEditor() {
    if (frame != nullptr) QNEditor::close();
}

// The kit's parameter hook; refreshes come from updateEditor instead.
void QNEditor::setParameter(long, float) {}

QNEffect* QNEditor::getQNEffect() {
    return effect;
}

void QNEditor::setCallback(void* data, QNCallbackFunction function) {
    callbackData = data;
    callbackFunction = function;
}

bool QNEditor::sendCallback(int32_t code, int32_t index, float value, void* data,
                            int32_t dataSize) {
    if (callbackFunction != nullptr &&
        callbackFunction(callbackData, code, index, value, data, dataSize)) {
        return true;
    }
    return effect->sendCallback(code, index, value, data, dataSize);
}

bool QNEditor::open(void* parentWindow) {
    lastUpdateCounter = -1;
    lastIdleTicks = currentTicks();
    return PluginGUIEditor::open(parentWindow);
}

void QNEditor::close() {
    clearControls();
    // The read-out goes with the frame.
    valueReadout = nullptr;
    hoveredParameter = -1;
    CFrame* closing = frame;
    frame = nullptr;
    // The frame owns the controls and deletes them with itself.
    if (closing != nullptr) closing->forget();
    PluginGUIEditor::close();
}

bool QNEditor::isOpen() {
    return systemWindow != nullptr;
}

void QNEditor::setFrame(CFrame* newFrame) {
    frame = newFrame;
}

void QNEditor::idle() {
    const unsigned long now = currentTicks();
    if (now - lastIdleTicks > REFRESH_INTERVAL_MS) {
        updateEditor();
        if (needsRedraw) {
            if (frame != nullptr) frame->setDirty(true);
            needsRedraw = false;
        }
        lastIdleTicks = now;
    }
    PluginGUIEditor::idle();
}

// Controls call this inside their mouse loops: the host gets idle time first,
// and unless it takes the request, the kit runs the event loop and idle.
void QNEditor::doIdleStuff() {
    if (!sendCallback(CALLBACK_IDLE, 0, 0.0f, nullptr, 0)) PluginGUIEditor::doIdleStuff();
}

void QNEditor::setTickSource(QNEditorTickSource source, void* data) {
    tickSource = source;
    tickData = data;
}

unsigned long QNEditor::currentTicks() const {
    return tickSource != nullptr ? tickSource(tickData) : getTicks();
}

int32_t QNEditor::getHighlightType(int32_t index) const {
    return index >= 0 && index < parameterCount ? highlightTypes[index] : 0;
}
