// SPDX-License-Identifier: ISC
#include "PluginGUIEditor.h"

#include <chrono>

#include "PointerInput.h"

namespace VSTGUI {

// Connects a host's editor calls to a frame: idle, draw and wheel requests are passed on while
// frame is set and are otherwise ignored. Opening and closing here only record and clear the host
// window, and the rectangle starts empty, so creating the frame and sizing rect are left to other
// code.
PluginGUIEditor::PluginGUIEditor(void* effect_) : effect(effect_) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = 0;
    rect.right = 0;
}

PluginGUIEditor::~PluginGUIEditor() = default;

void PluginGUIEditor::setParameter(long index, float value) {
    (void)index;
    (void)value;
}

bool PluginGUIEditor::getRect(ERect** r) {
    // Hands out the member itself, not a copy, so the pointer is valid only as long as this
    // editor.
    if (r) *r = &rect;
    return true;
}

bool PluginGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return true;
}

void PluginGUIEditor::close() {
    systemWindow = nullptr;
}

void PluginGUIEditor::idle() {
    if (frame) frame->idle();
}

void PluginGUIEditor::draw(ERect* r) {
    if (frame == nullptr) return;
    // A null rectangle asks for the whole frame.
    if (r)
        frame->drawRect(nullptr, CRect(r->left, r->top, r->right, r->bottom));
    else
        frame->draw(nullptr);
}

void PluginGUIEditor::doIdleStuff() {
    // The frame's idle handles the window's pending events, then redraws.
    idle();
}

long PluginGUIEditor::setKnobMode(int val) {
    knobMode = val;
    return 1;
}

bool PluginGUIEditor::onWheel(float distance) {
    if (frame == nullptr) return false;
    // The wheel call brings no position, so the pointer is asked where it is now.
    CPoint where = frame->queryPointer(false).where;
    return frame->onWheel(nullptr, where, distance);
}

void PluginGUIEditor::beginEdit(long index) {
    (void)index;
}

void PluginGUIEditor::endEdit(long index) {
    (void)index;
}

void PluginGUIEditor::onMouseOverView(CView* view) {
    (void)view;
}

unsigned long PluginGUIEditor::getTicks() const {
    using namespace std::chrono;
    // A steady clock never runs backwards, but its starting point is arbitrary: use differences
    // between two calls.
    return static_cast<unsigned long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace VSTGUI
