// SPDX-License-Identifier: ISC
#include "CView.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "PointerInput.h"
#include "TypeName.h"

namespace VSTGUI {

// Gives views their default behaviour: they paint an optional background bitmap, leave mouse,
// wheel and key events unhandled, and keep a dirty flag that drawing clears. attached() and
// removed() maintain the parent and frame pointers on which getMouseLocation() falls back. The
// background is reference counted: setBackground() takes a reference and the destructor gives it
// back.
CView::CView(const CRect& size_) : size(size_), mouseableArea(size_) {}

CView::~CView() {
    if (pBackground) pBackground->forget();
}

void CView::draw(CDrawContext* context) {
    if (pBackground) {
        if (bTransparencyEnabled)
            pBackground->drawTransparent(context, size);
        else
            pBackground->draw(context, size);
    }
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& updateRect) {
    (void)updateRect;
    draw(context);
}

void CView::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
}

bool CView::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    (void)context;
    (void)where;
    (void)distance;
    return false;
}

long CView::onKeyDown(VstKeyCode& keyCode) {
    (void)keyCode;
    return -1;
}

long CView::onKeyUp(VstKeyCode& keyCode) {
    (void)keyCode;
    return -1;
}

void CView::setDirty(bool val) {
    bDirty = val;
}

bool CView::isDirty() const {
    return bDirty;
}

void CView::invalid() {
    setDirty(true);
}

bool CView::isTypeOf(const char* name) const {
    return sameTypeName(name, "CView");
}

void CView::setViewSize(const CRect& rect) {
    size = rect;
    // The mouseable area follows the new size, so an area set separately must be set again
    // afterwards.
    mouseableArea = rect;
    setDirty(true);
}

bool CView::hitTest(const CPoint& where, long buttons) const {
    (void)buttons;
    return mouseableArea.pointInside(where);
}

void CView::setBackground(CBitmap* background) {
    // Retained before the old one is released, so passing the current bitmap again cannot drop its
    // last reference in between.
    if (background) background->remember();
    if (pBackground) pBackground->forget();
    pBackground = background;
    setDirty(true);
}

void CView::attached(CViewContainer* parent) {
    pParentView = parent;
    pParentFrame = parent ? parent->getFrame() : nullptr;
    setDirty(true);
}

void CView::removed(CViewContainer* parent) {
    (void)parent;
    // Focus and modal view are cleared while the frame pointer is still there; otherwise the frame
    // would go on pointing at a view that has left it.
    if (pParentFrame && pParentFrame != this) {
        if (pParentFrame->getFocusView() == this) pParentFrame->setFocusView(nullptr);
        if (pParentFrame->getModalView() == this) pParentFrame->setModalView(nullptr);
    }
    pParentView = nullptr;
    pParentFrame = nullptr;
}

void CView::getMouseLocation(CDrawContext* context, CPoint& point) {
    if (context && context->getFrame()) {
        context->getMouseLocation(point);
    } else if (pParentFrame) {
        // With neither a context frame nor a parent frame, point keeps the value it came with.
        point = pParentFrame->queryPointer(true).where;
    }
}

}  // namespace VSTGUI
