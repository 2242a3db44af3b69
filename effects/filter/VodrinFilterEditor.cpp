#include "VodrinFilterEditor.h"

#include <tuple>
#include <utility>

#include "CQNAnimKnob.h"
#include "CQNOnOffButton.h"
#include "VodrinFilterImages.h"

using namespace VSTGUI;

namespace {

// Parameter indexes, which are the controls' tags.
constexpr long TAG_EQ_GAIN = 0;
constexpr long TAG_EQ_FREQ = 1;
constexpr long TAG_EQ_FREQ_X10 = 2;
constexpr long TAG_ACTIVE = 3;

// Top-left corners of the controls in the window.
const CPoint GAIN_KNOB_AT(62, 50);
const CPoint FREQ_KNOB_AT(337, 50);
const CPoint ACTIVE_BUTTON_AT(152, 117);
const CPoint FREQ_X10_BUTTON_AT(277, 117);

// Outlines, relative to the control.
const CRect KNOB_OUTLINE(1, 1, 55, 56);
const CRect BUTTON_OUTLINE(0, 0, 28, 28);

CRect placed(const CPoint& at, CCoord width, CCoord height) {
    return CRect(at.h, at.v, at.h + width, at.v + height);
}

}  // namespace

VodrinFilterEditor::VodrinFilterEditor(QNEffect* effect) : QNEditor(effect) {
    registerVodrinFilterImages();
    background = new CBitmap(BACKGROUND_IMAGE);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(background->getHeight());
    rect.right = static_cast<int16_t>(background->getWidth());
}

VodrinFilterEditor::~VodrinFilterEditor() {
    // The frame (holding its own reference to the background) goes first.
    if (frame != nullptr) close();
    background->forget();
    background = nullptr;
}

bool VodrinFilterEditor::open(void* parentWindow) {
    // Opening an open editor builds it afresh instead of leaving the first
    // window and its controls behind.
    if (frame != nullptr) close();
    QNEditor::open(parentWindow);

    const CCoord width = background->getWidth();
    const CCoord height = background->getHeight();
    CFrame* newFrame = new CFrame(CRect(0, 0, width, height), parentWindow, this);
    newFrame->setBackground(background);

    CBitmap* knobImage = new CBitmap(KNOB_IMAGE);
    const CCoord knobHeight = knobImage->getHeight() / KNOB_PICTURES;
    const CCoord knobWidth = knobImage->getWidth();
    for (const auto& knob : {std::make_pair(TAG_EQ_GAIN, GAIN_KNOB_AT),
                             std::make_pair(TAG_EQ_FREQ, FREQ_KNOB_AT)}) {
        CQNAnimKnob* control = new CQNAnimKnob(placed(knob.second, knobWidth, knobHeight), this,
                                               knob.first, KNOB_PICTURES, knobHeight, knobImage);
        control->setHighlighting(true, KNOB_OUTLINE, HIGHLIGHT_ELLIPSE);
        addControl(newFrame, control);
    }
    knobImage->forget();

    for (const auto& button : {std::make_tuple(ACTIVE_IMAGE, TAG_ACTIVE, ACTIVE_BUTTON_AT),
                               std::make_tuple(FREQ_X10_IMAGE, TAG_EQ_FREQ_X10,
                                               FREQ_X10_BUTTON_AT)}) {
        CBitmap* image = new CBitmap(std::get<0>(button));
        CQNOnOffButton* control = new CQNOnOffButton(
            placed(std::get<2>(button), image->getWidth(), image->getHeight() / BUTTON_PICTURES),
            this, std::get<1>(button), image);
        control->setHighlighting(true, BUTTON_OUTLINE, HIGHLIGHT_RECTANGLE);
        addControl(newFrame, control);
        image->forget();
    }

    frame = newFrame;
    updateEditor();
    return true;
}
