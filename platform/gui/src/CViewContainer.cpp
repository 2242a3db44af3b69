// SPDX-License-Identifier: ISC
#include <algorithm>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CView.h"
#include "TypeName.h"
#include "ViewList.h"

namespace VSTGUI {

// Holds an ordered list of child views and passes drawing and input on to them. Adding order is
// stacking order: drawing walks the list forwards and getViewAt() backwards, so the view painted
// last is the first to be offered the mouse. addView() takes no reference of its own, yet the
// destructor forgets the children, so the caller's reference passes to the container. Each child
// keeps its own dirty flag, and isDirty() combines them with the container's.
CViewContainer::CViewContainer(const CRect& size_, CFrame* frame, CBitmap* background)
    : CView(size_), children(new ViewList), backgroundColor(kBlackCColor) {
    pParentFrame = frame;
    if (background) setBackground(background);
}

CViewContainer::~CViewContainer() {
    removeAll(true);
    delete children;
}

bool CViewContainer::addView(CView* view) {
    // A view has one parent at a time, so an attached one is refused. On false nothing was taken
    // over and the caller still holds its reference.
    if (view == nullptr || view->isAttached() || view == this) return false;
    children->views.push_back(view);
    view->attached(this);
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto& v = children->views;
    auto it = std::find(v.begin(), v.end(), view);
    if (it == v.end()) return false;
    // Out of the list before removed() runs, so code reached from there no longer finds the view
    // here. forget() comes last because it may delete the view; without it, the reference goes
    // back to the caller.
    v.erase(it);
    view->removed(this);
    if (withForget) view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    // Back to front, so each removal is cheap and views go in reverse order of adding.
    while (!children->views.empty()) removeView(children->views.back(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const {
    const auto& v = children->views;
    return std::find(v.begin(), v.end(), view) != v.end();
}

long CViewContainer::getNbViews() const {
    return static_cast<long>(children->views.size());
}

CView* CViewContainer::getView(long index) const {
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children->views[static_cast<std::size_t>(index)];
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
    const auto& v = children->views;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        // Views with the mouse disabled are passed over, so one beneath them can be found.
        if ((*it)->getMouseEnabled() && (*it)->hitTest(where)) return *it;
    }
    return nullptr;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& area) {
    CRect r = area;
    r.bound(size);
    if (r.isEmpty()) return;
    if (pBackground) {
        // The background picture's pixel (0, 0) sits at the container's top-left corner.
        CPoint source(r.left - size.left, r.top - size.top);
        // With size.left 100 and r.left 130 the source starts at 30, so a partial redraw shows the
        // same pixels as a full one.
        pBackground->draw(context, r, source);
    } else if (!bTransparencyEnabled) {
        // The context is shared with the views drawn next, so its fill colour is put back.
        CColor keep = context->getFillColor();
        context->setFillColor(backgroundColor);
        context->fillRect(r);
        context->setFillColor(keep);
    }
}

void CViewContainer::draw(CDrawContext* context) {
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (context == nullptr) return;
    CRect previousClip = context->getClipRect();
    CRect area = updateRect;
    // Narrowed to the clip already set, so a nested container cannot paint outside its parent's
    // area. An empty result returns with the dirty flags unchanged.
    area.bound(previousClip);
    if (area.isEmpty()) return;
    context->setClipRect(area);
    drawBackgroundRect(context, area);
    // Copy: a view's draw must not change the list, but be safe if it does.
    std::vector<CView*> views = children->views;
    for (CView* view : views) {
        // A view outside the area is not drawn and keeps its dirty flag for a later pass.
        if (!view->getViewSize().rectOverlap(area)) continue;
        view->drawRect(context, area);
        view->setDirty(false);
    }
    context->setClipRect(previousClip);
    CView::setDirty(false);
}

void CViewContainer::mouse(CDrawContext* context, CPoint& where, long buttons) {
    CView* view = getViewAt(where);
    if (view == nullptr) return;
    // Hold the view: its handler may remove or forget it.
    view->remember();
    view->mouse(context, where, buttons);
    view->forget();
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    CView* view = getViewAt(where);
    if (view == nullptr) return false;
    view->remember();
    bool taken = view->onWheel(context, where, distance);
    view->forget();
    return taken;
}

long CViewContainer::onKeyDown(VstKeyCode& keyCode) {
    std::vector<CView*> views = children->views;
    for (CView* view : views) {
        // Keys are offered in adding order, and the first child to return 1 ends the search.
        if (view->onKeyDown(keyCode) == 1) return 1;
    }
    return -1;
}

long CViewContainer::onKeyUp(VstKeyCode& keyCode) {
    std::vector<CView*> views = children->views;
    for (CView* view : views) {
        if (view->onKeyUp(keyCode) == 1) return 1;
    }
    return -1;
}

bool CViewContainer::isDirty() const {
    if (CView::isDirty()) return true;
    for (CView* view : children->views) {
        if (view->isDirty()) return true;
    }
    return false;
}

void CViewContainer::setDirty(bool val) {
    // Only the container's own flag changes; after setDirty(false), isDirty() is still true while
    // a child is dirty.
    CView::setDirty(val);
}

bool CViewContainer::isTypeOf(const char* name) const {
    return sameTypeName(name, "CViewContainer") || CView::isTypeOf(name);
}

void CViewContainer::attached(CViewContainer* parent) {
    // The base runs first, because the children then read their frame from this container.
    CView::attached(parent);
    for (CView* view : children->views) view->attached(this);
}

void CViewContainer::removed(CViewContainer* parent) {
    // The children leave the frame with their container but stay its children.
    if (pParentFrame && pParentFrame != this) {
        // Must come before CView::removed(), which sets pParentFrame to null.
        for (CView* view : children->views) {
            if (pParentFrame->getFocusView() == view) pParentFrame->setFocusView(nullptr);
            if (pParentFrame->getModalView() == view) pParentFrame->setModalView(nullptr);
        }
    }
    CView::removed(parent);
    // Attached again, not removed: each child keeps this parent but takes over its frame pointer
    // anew, and is marked dirty.
    for (CView* view : children->views) view->attached(this);
}

bool CViewContainer::drawDirtyViews(CDrawContext* context) {
    std::vector<CRect> areas;
    // The areas are gathered before any drawing because drawRect() clears the flag of each view it
    // touches. With dirty views at 0 to 50 and 40 to 90, redrawing the first clears the second's
    // flag although only 40 to 50 was repainted.
    for (CView* view : children->views) {
        if (view->isDirty()) areas.push_back(view->getViewSize());
    }
    // Redraw each dirty area whole (background and every view over it), so
    // pictures with alpha are composed afresh rather than over themselves.
    for (const CRect& area : areas) drawRect(context, area);
    return !areas.empty();
}

}  // namespace VSTGUI
