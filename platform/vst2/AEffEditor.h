// SPDX-License-Identifier: ISC
// AEffEditor: the editor side of a VST 2.4 plug-in. The plug-in's dispatcher
// routes the host's editor requests here; a concrete editor overrides what it
// shows. The base has nothing to show: it never opens and answers no.
#pragma once

#include "VstAbi.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }

    // Stores a pointer to the editor's own rectangle into *rect; the base has none.
    virtual bool getRect(ERect** rect);
    // window: the host's parent window (an X11 window id on Linux).
    virtual bool open(void* window);
    virtual void close();
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}

    // Requests of older hosts, kept for editors that still answer them.
    virtual void draw(ERect* rect) { (void)rect; }
    virtual VstInt32 mouse(VstInt32 x, VstInt32 y);
    virtual VstInt32 key(VstInt32 keyCode);
    virtual void top() {}
    virtual void sleep() {}

    virtual bool onKeyDown(VstKeyCode& keyCode);
    virtual bool onKeyUp(VstKeyCode& keyCode);
    virtual bool onWheel(float distance);
    virtual bool setKnobMode(VstInt32 mode);

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
