// SPDX-License-Identifier: ISC
// VSTAdapterEditor: presents the effect's editor to the host as the plug-in's
// AEffEditor. The neutral part (the idle timer, non-reentrant idling, open and
// close) is the core's QNPluginEditor; this class translates the host's
// rectangles and key codes into the kit's.
#pragma once

#include <memory>

#include "AEffEditor.h"
#include "QNPlugin.h"
#include "QNPluginEditor.h"

class QNEditor;
class VSTAdapter;

class VSTAdapterEditor : public AEffEditor {
public:
    // The editor stays owned by the adapter, which deletes it before this object.
    VSTAdapterEditor(QNEditor* editor, VSTAdapter* effect);
    // The plug-in's editor, made when the host first asks for anything of it
    // (its rectangle, opening, input): an instance whose window is never
    // shown holds no editor and no decoded image.
    VSTAdapterEditor(QNPlugin& plugin, VSTAdapter* effect);
    ~VSTAdapterEditor() override;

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
    bool hasIdleTimer() const;

protected:
    // The neutral editor part, made with the editor; null before.
    QNPluginEditor* editorPart();

    QNPlugin* plugin = nullptr;
    std::unique_ptr<QNPluginEditor> part;
    // The editor's rectangle in the host's record, handed out by getRect.
    ERect hostRect = {};
};
