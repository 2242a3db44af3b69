// SPDX-License-Identifier: ISC
// VodrinFilterEditor: the filter's window. A background picture with the two
// film-strip knobs ("EQ Gain", "EQ Freq") and the two on/off buttons
// ("Active", "EQ Freq x10"); all behaviour comes from QNEditor and the
// framework's controls, this class fixes sizes, pictures, places and tags.
// Between the knobs a live response curve replaces the background's tilt
// drawing, and a read-out at its top names the value under the pointer.
//
// Scale: the layout is in units of the 1x window; the editor is drawn at 1,
// 1.5 or 2 pixels per unit (2x images where embedded), and reports the
// scaled size to the host.
#pragma once

#include <cstdint>

#include "QNEditor.h"
#include "VodrinFilterResponseView.h"

class VodrinFilterEditor : public QNEditor {
public:
    // Image ids: the background, the knob strip (61 pictures) and the two
    // button strips (off above on).
    static constexpr long BACKGROUND_IMAGE = 1000;
    static constexpr long KNOB_IMAGE = 1001;
    static constexpr long ACTIVE_IMAGE = 1002;
    static constexpr long FREQ_X10_IMAGE = 1003;
    static constexpr int32_t KNOB_PICTURES = 61;
    static constexpr int32_t BUTTON_PICTURES = 2;

    // Loads the background (decoding the embedded picture); the window's
    // size is the background's times the scale. Without a scale (0) the
    // desktop's is taken (VSTGUI::desktopScaleFactor); others are snapped
    // to 1, 1.5 or 2.
    explicit VodrinFilterEditor(QNEffect* effect);
    VodrinFilterEditor(QNEffect* effect, double scale);
    ~VodrinFilterEditor() override;

    // Builds the frame, the four controls, the curve and the read-out in the
    // host's window.
    bool open(void* parentWindow) override;
    // Redraws the curve when the settings it shows changed.
    void idle() override;
    void setParameter(long index, float value) override;

    // Where the curve's panel and the read-out lie, in layout units.
    static VSTGUI::CRect responsePanelRect();
    static VSTGUI::CRect readoutRect();

    VodrinFilterResponseView* getResponseView() const { return responseView; }

protected:
    void refreshResponse();
    // The read-out in the units the knob faces and every format's plain
    // values use: "EQ Gain" signed by the end it lifts, "EQ Freq" in Hz with
    // the x10 factor named when it is on.
    void getReadoutText(int32_t index, char* text, int32_t length) override;

    VSTGUI::CBitmap* background = nullptr;
    // Overlays of the open frame, which owns them.
    VodrinFilterResponseView* responseView = nullptr;
};
