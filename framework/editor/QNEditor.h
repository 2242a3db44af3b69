// SPDX-License-Identifier: ISC
// QNEditor: the host-independent editor base. A concrete editor builds the kit
// frame and its controls in open() and registers each control with
// addControl(); from then on this class binds every control to the effect
// through the control's tag (see QNEditorTags.h): control gestures become
// callbacks, and an idle poll refreshes the controls from the effect's
// parameters, meters and clip indicators at most every 20 ms.
//
// Value read-out: a concrete editor may give the frame a CValueReadout
// overlay (setValueReadout); the editor then shows in it the name, display
// text and unit of the parameter under the pointer, or of the one being
// edited, as the host reads them, and hides it when neither is there.
//
// Scale: rect, draw areas and mouse points are the host's pixels; the frame
// and the controls work in layout units, getScaleFactor() pixels each.
//
// All of it runs on the user-interface thread that opened the editor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QNEditorTags.h"
#include "QNEffect.h"
#include "vstgui.h"

// Highlight types: the colour an outline (or a text display's font) shows
// for a parameter.
constexpr int32_t HIGHLIGHT_NONE = 0;
constexpr int32_t HIGHLIGHT_RED = 1;
constexpr int32_t HIGHLIGHT_GREEN = 2;
constexpr int32_t HIGHLIGHT_BLUE = 3;
constexpr int32_t HIGHLIGHT_AMBER = 4;

// The millisecond clock behind the idle throttle, replaceable for scripted time.
typedef unsigned long (*QNEditorTickSource)(void* data);

class QNEditor : public VSTGUI::PluginGUIEditor, public VSTGUI::CControlListener {
public:
    // Refreshes lie more than this apart, however often idle() is called.
    // What calls idle() (a timer of ours or the host's) ticks at the editor's
    // one idle period, QNPluginEditor::IDLE_PERIOD_MS.
    static constexpr unsigned long REFRESH_INTERVAL_MS = 20;

    explicit QNEditor(QNEffect* effect);
    ~QNEditor() override;

    QNEditor(const QNEditor&) = delete;
    QNEditor& operator=(const QNEditor&) = delete;

    // Kit editor hooks.
    void setParameter(long index, float value) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void draw(ERect* area) override;
    void doIdleStuff() override;
    void beginEdit(long tag) override;
    void endEdit(long tag) override;
    void onMouseOverView(VSTGUI::CView* view) override;

    virtual QNEffect* getQNEffect();
    virtual void setCallback(void* callbackData, QNCallbackFunction function);
    virtual bool sendCallback(int32_t code, int32_t index, float value, void* data,
                              int32_t dataSize);
    virtual bool isOpen();
    virtual void setFrame(VSTGUI::CFrame* newFrame);
    virtual void addControl(VSTGUI::CViewContainer* container, VSTGUI::CControl* control);
    virtual void clearControls();
    virtual bool mouse(int32_t x, int32_t y);
    long controlModifierClicked(VSTGUI::CDrawContext* context, VSTGUI::CControl* control,
                                long buttons) override;
    virtual void updateEditor();
    virtual void resizeWindow(int32_t width, int32_t height, bool notify);
    virtual float getParameterFromControl(int32_t index, VSTGUI::CControl* control);
    virtual void handleCustomControl(int32_t index, VSTGUI::CControl* control);
    virtual void setControlFromParameter(int32_t index, VSTGUI::CControl* control);
    virtual void setControlFromMeter(int32_t index, VSTGUI::CControl* control);
    virtual void setControlFromClip(int32_t index, VSTGUI::CControl* control);
    virtual void setControlFromCustom(int32_t index, VSTGUI::CControl* control);
    virtual int32_t getParameterIndexFromPoint(int32_t x, int32_t y);
    virtual void setControlHighlight(int32_t index, int32_t type);
    virtual VSTGUI::CColor getHighlightColor(int32_t type);
    void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override;
    virtual bool onKeyDown(VstKeyCode& key);
    virtual bool onKeyUp(VstKeyCode& key);
    virtual void displayMessageBox(const char* message, const char* explanation);

    // The read-out the editor writes (an overlay of the frame, which owns it;
    // null for none). Forgotten by close().
    void setValueReadout(VSTGUI::CValueReadout* readout);
    VSTGUI::CValueReadout* getValueReadout() const { return valueReadout; }
    // The parameter the read-out shows (-1 for none).
    int32_t getReadoutParameter() const;
    // The read-out's text for a parameter: "name: display unit" with the
    // texts the host reads (each within the host's 8 characters).
    virtual void getReadoutText(int32_t index, char* text, int32_t length);

    // Replaces the idle clock (null restores the kit's steady clock).
    void setTickSource(QNEditorTickSource source, void* data);
    // The highlight type stored for a parameter (0 outside the table).
    int32_t getHighlightType(int32_t index) const;
    // The controls registered since the last open, in registration order.
    const std::vector<VSTGUI::CControl*>& getControls() const { return controls; }

protected:
    unsigned long currentTicks() const;
    // Writes the read-out for the parameter it should show now.
    void refreshReadout();
    // Host pixels to layout units (nearest, for sizes).
    VSTGUI::CCoord toUnits(int32_t pixels) const;

    QNCallbackFunction callbackFunction = nullptr;
    void* callbackData = nullptr;
    QNEffect* effect;
    std::vector<VSTGUI::CControl*> controls;
    int32_t parameterCount;
    std::unique_ptr<int32_t[]> highlightTypes;
    int32_t lastUpdateCounter = -1;
    bool needsRedraw = false;
    unsigned long lastIdleTicks = 0;
    int32_t editedParameter = -1;
    int32_t hoveredParameter = -1;
    VSTGUI::CValueReadout* valueReadout = nullptr;

private:
    QNEditorTickSource tickSource = nullptr;
    void* tickData = nullptr;
};
