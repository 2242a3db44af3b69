// SPDX-License-Identifier: ISC
#include "VodrinFilterEditor.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "CQNAnimKnob.h"
#include "CQNOnOffButton.h"
#include "FilterHostUnits.h"
#include "QNHelpersText.h"
#include "VodrinFilter.h"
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

VodrinFilterEditor::VodrinFilterEditor(QNEffect* effect) : VodrinFilterEditor(effect, 0.0) {}

VodrinFilterEditor::VodrinFilterEditor(QNEffect* effect, double scale) : QNEditor(effect) {
    const double snapped = snapScaleFactor(scale);
    setScaleFactor(snapped > 0.0 ? snapped : desktopScaleFactor());
    registerVodrinFilterImages();
    background = CBitmap::forScale(BACKGROUND_IMAGE, getScaleFactor());
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(std::lround(background->getHeight() * getScaleFactor()));
    rect.right = static_cast<int16_t>(std::lround(background->getWidth() * getScaleFactor()));
}

// The live panel covers the background's tilt drawing between the knobs; the
// read-out runs along its top. Made on each call, so that other files' static
// initialisers may ask for them.
CRect VodrinFilterEditor::responsePanelRect() {
    return CRect(140, 42, 316, 112);
}

CRect VodrinFilterEditor::readoutRect() {
    return CRect(140, 42, 316, 58);
}

VodrinFilterEditor::~VodrinFilterEditor() {
    // The frame (holding its own reference to the background) goes first.
    if (frame != nullptr) close();
    responseView = nullptr;
    background->forget();
    background = nullptr;
}

bool VodrinFilterEditor::open(void* parentWindow) {
    // Opening an open editor builds it afresh instead of leaving the first
    // window and its controls behind.
    if (frame != nullptr) close();
    responseView = nullptr;
    QNEditor::open(parentWindow);

    const CCoord width = background->getWidth();
    const CCoord height = background->getHeight();
    CFrame* newFrame = new CFrame(CRect(0, 0, width, height), parentWindow, this);
    newFrame->setBackground(background);

    CBitmap* knobImage = CBitmap::forScale(KNOB_IMAGE, getScaleFactor());
    const CCoord knobHeight = knobImage->getHeight() / KNOB_PICTURES;
    const CCoord knobWidth = knobImage->getWidth();
    for (const auto& knob :
         {std::make_pair(TAG_EQ_GAIN, GAIN_KNOB_AT), std::make_pair(TAG_EQ_FREQ, FREQ_KNOB_AT)}) {
        CQNAnimKnob* control = new CQNAnimKnob(placed(knob.second, knobWidth, knobHeight), this,
                                               knob.first, KNOB_PICTURES, knobHeight, knobImage);
        control->setHighlighting(true, KNOB_OUTLINE, HIGHLIGHT_ELLIPSE);
        addControl(newFrame, control);
    }
    knobImage->forget();

    for (const auto& button :
         {std::make_tuple(ACTIVE_IMAGE, TAG_ACTIVE, ACTIVE_BUTTON_AT),
          std::make_tuple(FREQ_X10_IMAGE, TAG_EQ_FREQ_X10, FREQ_X10_BUTTON_AT)}) {
        CBitmap* image = CBitmap::forScale(std::get<0>(button), getScaleFactor());
        CQNOnOffButton* control = new CQNOnOffButton(
            placed(std::get<2>(button), image->getWidth(), image->getHeight() / BUTTON_PICTURES),
            this, std::get<1>(button), image);
        control->setHighlighting(true, BUTTON_OUTLINE, HIGHLIGHT_RECTANGLE);
        addControl(newFrame, control);
        image->forget();
    }

    // Overlays: drawn over the background's tilt drawing, taking no input.
    responseView = new VodrinFilterResponseView(responsePanelRect(), effect);
    newFrame->addOverlayView(responseView);
    CValueReadout* readout = new CValueReadout(readoutRect());
    newFrame->addOverlayView(readout);

    frame = newFrame;
    setValueReadout(readout);
    updateEditor();
    return true;
}

void VodrinFilterEditor::refreshResponse() {
    if (frame != nullptr && responseView != nullptr) responseView->refresh();
}

// A sample-rate change moves no parameter: the curve is checked
// on every idle too (a few parameter reads).
void VodrinFilterEditor::idle() {
    refreshResponse();
    QNEditor::idle();
}

void VodrinFilterEditor::setParameter(long, float) {
    refreshResponse();
}

void VodrinFilterEditor::getReadoutText(int32_t index, char* text, int32_t length) {
    if (text == nullptr || length < 1) return;
    const size_t room = static_cast<size_t>(length);
    char number[16] = {};
    if (index == VodrinFilter::PARAMETER_EQ_GAIN) {
        const double lift = FilterHostUnits::gainToHost(effect->getParameter(index));
        QNHelpers::float2string(static_cast<float>(lift), number, 15, true, 1);
        const char* end = lift > 0.0 ? " highs up" : (lift < 0.0 ? " lows up" : "");
        std::snprintf(text, room, "EQ Gain: %s dB%s", number, end);
    } else if (index == VodrinFilter::PARAMETER_EQ_FREQ) {
        const double hertz = FilterHostUnits::frequencyToHost(effect->getParameter(index));
        QNHelpers::float2string(static_cast<float>(hertz), number, 15, false, 1);
        const bool times10 = effect->getParameterStep(VodrinFilter::PARAMETER_EQ_FREQ_X10) != 0;
        std::snprintf(text, room, "EQ Freq: %s Hz%s", number, times10 ? " x10" : "");
    } else {
        QNEditor::getReadoutText(index, text, length);
    }
}
