// SPDX-License-Identifier: ISC
// The editor base a plug-in's editor derives from: the window size (rect), the
// frame while open, the host's parent window, idle handling, the knob mode and
// the hooks the frame calls for edit gestures.
#pragma once

#include "CFrame.h"
#include "EditorTypes.h"

namespace VSTGUI {

class PluginGUIEditor {
public:
    // The kit's window rectangle and key code, under the names editors use.
    typedef EditorRect ERect;
    typedef EditorKeyCode VstKeyCode;

    explicit PluginGUIEditor(void* effect);
    virtual ~PluginGUIEditor();

    // Hook for parameter changes shown by the editor; empty here.
    virtual void setParameter(long index, float value);
    // Hands out a pointer to rect; true.
    virtual bool getRect(ERect** rect);
    // Keeps the parent window; true.
    virtual bool open(void* ptr);
    // Forgets the parent window (a derived editor deletes its frame).
    virtual void close();
    // The frame's idle: pending window events, then redraws of dirty views.
    virtual void idle();
    // Redraws the frame.
    virtual void draw(ERect* rect);
    // Called from the controls' mouse loops: handles window events briefly and
    // calls idle().
    virtual void doIdleStuff();
    // Stores the host's knob mode (kCircularMode, kRelativCircularMode,
    // kLinearMode); answers 1.
    virtual long setKnobMode(int val);
    // Gives the wheel to the frame at the pointer position; true when a view took it.
    virtual bool onWheel(float distance);
    // Edit gestures, called by the frame with the control's tag; empty here.
    virtual void beginEdit(long index);
    virtual void endEdit(long index);
    // The pointer is now over view (null: over none, or outside the window);
    // called by the frame. Empty here.
    virtual void onMouseOverView(CView* view);

    // Pixels per layout unit of the frames made for this editor (1, 1.5 or 2
    // for high-density screens); set before open. Values outside 0.5 to 4 are
    // taken as 1.
    void setScaleFactor(double factor) {
        scaleFactor = factor >= 0.5 && factor <= 4.0 ? factor : 1.0;
    }
    double getScaleFactor() const { return scaleFactor; }

    // Milliseconds from a steady clock.
    unsigned long getTicks() const;
    long getKnobMode() const { return knobMode; }
    void* getEffect() const { return effect; }
    CFrame* getFrame() const { return frame; }
    void* getSystemWindow() const { return systemWindow; }

protected:
    ERect rect;
    CFrame* frame = nullptr;
    void* systemWindow = nullptr;
    void* effect;
    long knobMode = kCircularMode;
    double scaleFactor = 1.0;
};

}  // namespace VSTGUI

// Editors are usually written against the unqualified name.
using VSTGUI::PluginGUIEditor;
