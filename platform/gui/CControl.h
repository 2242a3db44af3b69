// SPDX-License-Identifier: ISC
// Controls: views with a value, a tag and a listener that hears of every
// change the user makes.
#pragma once

#include "CView.h"

namespace VSTGUI {

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    // Asked before a control handles a click; non-zero stops the control.
    virtual long controlModifierClicked(CDrawContext* context, CControl* control, long buttons) {
        (void)context;
        (void)control;
        (void)buttons;
        return 0;
    }
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0,
             CBitmap* background = nullptr);
    ~CControl() override;

    virtual void setValue(float val) { value = val; }
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    // Clamps the value into [min, max].
    virtual void bounceValue();

    virtual void setTag(long val) { tag = val; }
    virtual long getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }

    // Dirty when the value moved since the last draw, or when marked so.
    bool isDirty() const override;
    void setDirty(bool val = true) override;

    // An edit gesture: beginEdit makes this control the frame's focus view and
    // then tells the frame's editor (with the tag); endEdit closes the gesture.
    virtual void beginEdit();
    virtual void endEdit();

    // With exactly kControl | kLButton: sets the default value inside an edit
    // gesture, tells the listener when the value changed, and answers true.
    virtual bool checkDefaultValue(CDrawContext* context, long buttons);

    // Lets the editor idle while the control runs a mouse loop.
    void doIdleStuff();

    bool isTypeOf(const char* name) const override;

protected:
    CControlListener* listener;
    long tag;
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float wheelInc = 0.1f;
};

}  // namespace VSTGUI
