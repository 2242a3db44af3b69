// SPDX-License-Identifier: ISC
#include "CFrame.h"

#include <vector>

#include "CDrawContext.h"
#include "FrameBackend.h"
#include "MessageWindow.h"
#include "PluginGUIEditor.h"
#include "PointerInput.h"
#include "TypeName.h"
#include "ViewList.h"

namespace VSTGUI {

namespace {

// Counts a running input handler, so the event pump ignores input meanwhile.
struct TrackingScope {
    // Holds the counter by reference, so nested scopes stack: depth is 1 in an outer handler, 2 in
    // one started inside it, and back to 0 once both have ended, by return or by exception.
    explicit TrackingScope(int& depth_) : depth(depth_) { ++depth; }
    ~TrackingScope() { --depth; }
    int& depth;
};

}  // namespace

// The frame passes itself as its own parent frame and moves its rectangle to the origin, so child
// coordinates are relative to the window's top left corner.
CFrame::CFrame(const CRect& rect, void* systemWindow, PluginGUIEditor* editor)
    : CViewContainer(CRect(0, 0, rect.width(), rect.height()), this, nullptr), pEditor(editor),
      pSystemWindow(systemWindow) {
    const double asked = editor ? editor->getScaleFactor() : 1.0;
    // A factor outside 0.5 to 4.0, or a NaN, fails this test and leaves scale at its initial
    // value: 2.0 is taken, 8.0 is ignored.
    if (asked >= 0.5 && asked <= 4.0) scale = asked;
    std::unique_ptr<FrameBackend> made;
    if (systemWindow) made = createX11Backend(systemWindow, rect.width(), rect.height(), scale);
    // Runs without a system window, and also when the X11 backend could not be made. The other
    // methods use backend without a null check, so one must exist from here on.
    if (!made) made = createOffscreenBackend(rect.width(), rect.height(), scale);
    backend = made.release();
}

CFrame::~CFrame() {
    // Focus goes first, while the views still exist, because setFocusView calls looseFocus on the
    // old view and a text field then commits its text.
    setFocusView(nullptr);
    pMouseOverView = nullptr;
    for (CView* overlay : overlays) {
        overlay->removed(this);
        overlay->forget();
    }
    overlays.clear();
    if (pModalView) {
        CView* modal = pModalView;
        // Asked before the modal view is closed. A child is left to removeAll below, while a modal
        // view that is no child is released here.
        bool child = isChild(modal);
        setModalView(nullptr);
        if (!child) modal->forget();
    }
    removeAll(true);
    // Goes last, since views being taken down above may still call on the frame and, through it,
    // on the backend.
    delete backend;
}

namespace {

// Shared edges count as covered, so a rectangle covers itself.
bool covers(const CRect& outer, const CRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

void CFrame::drawAll(CDrawContext* context, const CRect& area) {
    if (context == nullptr) return;
    CRect clip = area;
    // Trims the area to the frame. If nothing is left, the method returns before it has changed
    // the context's clip.
    clip.bound(size);
    if (clip.isEmpty()) return;
    CRect previousClip = context->getClipRect();
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);
    // A copy of the list, so a view that adds or removes children while drawing does not upset the
    // loop.
    std::vector<CView*> views = children->views;
    // A view drawn only in part (an expose of a strip of it) stays dirty, so
    // that the next idle draws the rest of it too.
    auto drawClipped = [&](CView* view) {
        // Read before drawRect, which may clear the flag. A dirty view from 0 to 100 drawn with a
        // clip from 0 to 40 stays dirty; a clean view stays clean.
        const bool stillDirty = view->isDirty() && !covers(clip, view->getViewSize());
        view->drawRect(context, clip);
        view->setDirty(stillDirty);
    };
    for (CView* view : views) {
        // The modal view can also be a child. It is skipped here and drawn last, so that nothing
        // covers it.
        if (view == pModalView || !view->getViewSize().rectOverlap(clip)) continue;
        drawClipped(view);
    }
    for (CView* overlay : overlays) {
        if (!overlay->getViewSize().rectOverlap(clip)) continue;
        drawClipped(overlay);
    }
    // The modal view lies over everything.
    if (pModalView && pModalView->getViewSize().rectOverlap(clip)) drawClipped(pModalView);
    context->setClipRect(previousClip);
}

void CFrame::draw(CDrawContext* context) {
    if (context) {
        drawAll(context, size);
    } else {
        CDrawContext own(this, nullptr, nullptr);
        drawAll(&own, size);
    }
    // A full draw settles the whole-frame flag. drawRect leaves it alone, because it may have
    // painted only a part.
    frameDirty = false;
    CView::setDirty(false);
    backend->present(size);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (context) {
        drawAll(context, updateRect);
    } else {
        CDrawContext own(this, nullptr, nullptr);
        drawAll(&own, updateRect);
    }
    backend->present(updateRect);
}

void CFrame::mouse(CDrawContext* context, CPoint& where, long buttons) {
    // A click is also where the pointer is.
    onMouseMoved(where);
    // Starts after the hover update and ends on every return path below.
    TrackingScope scope(trackingDepth);
    CDrawContext own(this, nullptr, nullptr);
    if (context == nullptr) context = &own;
    // An open modal view takes all clicks: one that misses it is dropped and does not reach the
    // views underneath.
    if (pModalView) {
        if (!pModalView->getMouseEnabled() || !pModalView->hitTest(where, buttons)) return;
        CView* modal = pModalView;
        // The extra reference keeps the view alive during its own handler, which may close it, as
        // CSplashScreen does through setModalView(nullptr).
        modal->remember();
        modal->mouse(context, where, buttons);
        modal->forget();
        return;
    }
    CViewContainer::mouse(context, where, buttons);
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    onMouseMoved(where);
    TrackingScope scope(trackingDepth);
    CDrawContext own(this, nullptr, nullptr);
    if (context == nullptr) context = &own;
    if (pModalView) {
        // A wheel turn outside the modal view is reported as not taken, and the views below do not
        // get it.
        if (!pModalView->hitTest(where)) return false;
        CView* modal = pModalView;
        modal->remember();
        bool taken = modal->onWheel(context, where, distance);
        modal->forget();
        return taken;
    }
    return CViewContainer::onWheel(context, where, distance);
}

long CFrame::onKeyDown(VstKeyCode& keyCode) {
    TrackingScope scope(trackingDepth);
    // The modal view's answer is final, even when it did not use the key.
    if (pModalView) return pModalView->onKeyDown(keyCode);
    // Only a result of 1 means the key was used. After any other result, such as the -1 of a knob,
    // the container gets its turn.
    if (pFocusView && pFocusView->onKeyDown(keyCode) == 1) return 1;
    return CViewContainer::onKeyDown(keyCode);
}

long CFrame::onKeyUp(VstKeyCode& keyCode) {
    TrackingScope scope(trackingDepth);
    if (pModalView) return pModalView->onKeyUp(keyCode);
    if (pFocusView && pFocusView->onKeyUp(keyCode) == 1) return 1;
    return CViewContainer::onKeyUp(keyCode);
}

void CFrame::setDirty(bool val) {
    frameDirty = val;
    CView::setDirty(val);
}

// Overlays are kept outside the child list, and a modal view may be too, so both are asked
// separately from the container.
bool CFrame::isDirty() const {
    for (CView* overlay : overlays)
        if (overlay->isDirty()) return true;
    return frameDirty || CViewContainer::isDirty() || (pModalView && pModalView->isDirty());
}

bool CFrame::isTypeOf(const char* name) const {
    return sameTypeName(name, "CFrame") || CViewContainer::isTypeOf(name);
}

bool CFrame::removeView(CView* view, bool withForget) {
    // Done before the view goes, so the editor is told and no pointer to a removed view stays
    // behind.
    if (view != nullptr && view == pMouseOverView) setMouseOverView(nullptr);
    return CViewContainer::removeView(view, withForget);
}

// Does not call remember, yet the destructor calls forget, so on success the frame takes over the
// caller's reference. On false the caller still holds it.
bool CFrame::addOverlayView(CView* view) {
    if (view == nullptr || view->isAttached() || view == this) return false;
    overlays.push_back(view);
    view->attached(this);
    view->setDirty(true);
    return true;
}

long CFrame::getNbOverlayViews() const {
    return static_cast<long>(overlays.size());
}

void CFrame::onMouseMoved(const CPoint& where) {
    CView* under = nullptr;
    // The right and bottom edges lie outside: in a frame 400 wide, 399 is inside and 400 is not.
    // While a modal view is open, no view counts as hovered.
    if (pModalView == nullptr && where.h >= 0 && where.v >= 0 && where.h < size.right &&
        where.v < size.bottom)
        under = getViewAt(where);
    setMouseOverView(under);
}

void CFrame::onMouseExited() {
    setMouseOverView(nullptr);
}

// The editor hears of changes only, with null when the pointer is over no view. No reference is
// taken.
void CFrame::setMouseOverView(CView* view) {
    if (view == pMouseOverView) return;
    pMouseOverView = view;
    if (pEditor) pEditor->onMouseOverView(view);
}

bool CFrame::setSize(CCoord width, CCoord height) {
    // Zero is accepted; a negative side is refused and changes nothing.
    if (width < 0 || height < 0) return false;
    size = CRect(0, 0, width, height);
    mouseableArea = size;
    backend->resize(width, height);
    frameDirty = true;
    return true;
}

// Null closes the modal view. Otherwise the view must be a child of this frame or not attached at
// all, and a second modal view is refused while one is open. Closing does not release the view.
bool CFrame::setModalView(CView* view) {
    if (view == nullptr) {
        CView* old = pModalView;
        // Cleared before the callbacks below, so looseFocus and removed already see a frame
        // without a modal view.
        pModalView = nullptr;
        if (old) {
            if (pFocusView == old) setFocusView(nullptr);
            if (!isChild(old)) old->removed(this);
            // What lay under it shows again.
            frameDirty = true;
        }
        return true;
    }
    if (pModalView) return false;
    bool child = isChild(view);
    if (!child && view->isAttached()) return false;
    pModalView = view;
    if (!child) view->attached(this);
    view->setDirty(true);
    return true;
}

void CFrame::setFocusView(CView* view) {
    if (view == pFocusView) return;
    CView* old = pFocusView;
    // Stored before looseFocus runs, since that call may itself move the focus. The check before
    // takeFocus then keeps a view that has already lost out from being told it has the focus.
    pFocusView = view;
    if (old) old->looseFocus();
    if (view && view == pFocusView) view->takeFocus();
}

long CFrame::getKnobMode() const {
    return pEditor ? pEditor->getKnobMode() : static_cast<long>(kCircularMode);
}

void CFrame::beginEdit(long tag) {
    if (pEditor) pEditor->beginEdit(tag);
}

void CFrame::endEdit(long tag) {
    if (pEditor) pEditor->endEdit(tag);
}

// Controls call this inside their drag loops, so events and painting go on while a handler is
// still running.
void CFrame::doIdleStuff() {
    if (pEditor)
        pEditor->doIdleStuff();
    else
        idle();
}

void CFrame::pumpEvents() {
    backend->pumpEvents(*this);
}

void CFrame::idle() {
    // Events come first, so that what they change is painted in the same pass.
    pumpEvents();
    if (!isDirty()) return;
    CDrawContext context(this, nullptr, nullptr);
    if (frameDirty) {
        draw(&context);
        return;
    }
    // Collected before anything is drawn, because drawing one area can clear the dirty flags of
    // other views that overlap it.
    std::vector<CRect> areas;
    for (CView* view : children->views) {
        if (view->isDirty()) areas.push_back(view->getViewSize());
    }
    for (CView* overlay : overlays)
        if (overlay->isDirty()) areas.push_back(overlay->getViewSize());
    // A modal view that is a child was already counted in the loop over the children.
    if (pModalView && !isChild(pModalView) && pModalView->isDirty())
        areas.push_back(pModalView->getViewSize());
    // Each dirty area is drawn whole, so pictures with alpha are composed afresh.
    for (const CRect& area : areas) {
        drawAll(&context, area);
        backend->present(area);
    }
}

void* CFrame::getNativeWindow() const {
    return backend->nativeWindow();
}

int CFrame::getEventDescriptor() const {
    return backend->eventDescriptor();
}

// A set pPointerSource takes the place of the backend's pointer. With advance the source moves to
// its next state; without it the current state is read again.
PointerState CFrame::queryPointer(bool advance) {
    PointerSource& source = pPointerSource ? *pPointerSource : backend->pointer();
    return advance ? source.next() : source.current();
}

bool CFrame::showMessage(const char* message, const char* explanation) {
    return MessageWindow::run(message, explanation,
                              reinterpret_cast<unsigned long>(getNativeWindow()));
}

}  // namespace VSTGUI
