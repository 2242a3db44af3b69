// VodrinFilterEditor: the filter's window. A background picture with the two
// film-strip knobs ("EQ Gain", "EQ Freq") and the two on/off buttons
// ("Active", "EQ Freq x10"); all behaviour comes from QNEditor and the
// framework's controls, this class fixes sizes, pictures, places and tags.
#pragma once

#include <cstdint>

#include "QNEditor.h"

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

    // Loads the background (decoding the embedded picture, no window work);
    // the window's size is the background's.
    explicit VodrinFilterEditor(QNEffect* effect);
    ~VodrinFilterEditor() override;

    // Builds the frame and the four controls in the host's window.
    bool open(void* parentWindow) override;

protected:
    VSTGUI::CBitmap* background = nullptr;
};
