// SPDX-License-Identifier: ISC
// Window events passed on to the kit frame: drawing, mouse clicks, keys,
// resizing and the modal message note.
#include <cmath>

#include "QNEditor.h"
#include "QNEditorPacking.h"

using namespace VSTGUI;

namespace {

bool insideRect(const ERect& area, const ERect& bounds) {
    return area.left >= bounds.left && area.right <= bounds.right && area.top >= bounds.top &&
           area.bottom <= bounds.bottom;
}

// The layout units an area of host pixels covers.
CRect unitsOf(const ERect& area, double scale) {
    if (scale == 1.0) return CRect(area.left, area.top, area.right, area.bottom);
    return CRect(static_cast<CCoord>(std::floor(area.left / scale)),
                 static_cast<CCoord>(std::floor(area.top / scale)),
                 static_cast<CCoord>(std::ceil(area.right / scale)),
                 static_cast<CCoord>(std::ceil(area.bottom / scale)));
}

}  // namespace

void QNEditor::draw(ERect* area) {
    if (frame == nullptr) return;
    if (area != nullptr && insideRect(*area, rect)) {
        CDrawContext* context = new CDrawContext(frame, nullptr, systemWindow);
        frame->drawRect(context, unitsOf(*area, getScaleFactor()));
        context->forget();
    } else {
        frame->draw(nullptr);
    }
}

bool QNEditor::mouse(int32_t x, int32_t y) {
    if (frame != nullptr) {
        CDrawContext* context = new CDrawContext(frame, nullptr, systemWindow);
        const double scale = getScaleFactor();
        CPoint where(x, y);
        if (scale != 1.0) {
            where = CPoint(static_cast<CCoord>(std::floor(x / scale)),
                           static_cast<CCoord>(std::floor(y / scale)));
        }
        // -1: the frame reads the buttons itself.
        frame->mouse(context, where, -1);
        context->forget();
    }
    return true;
}

bool QNEditor::onKeyDown(VstKeyCode& key) {
    return frame != nullptr && frame->onKeyDown(key) == 1;
}

bool QNEditor::onKeyUp(VstKeyCode& key) {
    return frame != nullptr && frame->onKeyUp(key) == 1;
}

void QNEditor::resizeWindow(int32_t width, int32_t height, bool notify) {
    if (isOpen()) {
        if (notify) sendCallback(CALLBACK_RESIZE, qn_packHalves(width, height), 0.0f, nullptr, 0);
        if (frame != nullptr) {
            // The kit resizes the frame's window with it; the whole frame is
            // drawn now and again at the next idle.
            frame->setSize(toUnits(width), toUnits(height));
            frame->draw(nullptr);
            needsRedraw = true;
        }
    }
    rect.right = static_cast<int16_t>(rect.left + width);
    rect.bottom = static_cast<int16_t>(rect.top + height);
}

void QNEditor::displayMessageBox(const char* message, const char* explanation) {
    const char* shownMessage = message != nullptr ? message : "";
    const char* shownExplanation = explanation != nullptr ? explanation : "";
    // Over the editor's window when there is one, else on its own.
    if (frame != nullptr && frame->showMessage(shownMessage, shownExplanation)) return;
    MessageWindow::run(shownMessage, shownExplanation, 0);
}
