// SPDX-License-Identifier: ISC
// The kit's view: a rectangle of the frame that draws itself and takes mouse,
// wheel and key input. Views are reference counted (CReferenceCounter) and a
// container or frame owns the views added to it.
//
// Threading: every kit object belongs to the user-interface thread that made
// its frame; nothing in the kit locks.
//
// Coordinates: every view rectangle is in frame coordinates, also for views
// inside nested containers.
#pragma once

#include "CColor.h"
#include "CConstants.h"
#include "CGeometry.h"
#include "CReferenceCounter.h"
#include "EditorTypes.h"

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside updateRect; the base draws it all.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // buttons is a CButton bit set, or -1 when the caller does not know them.
    virtual void mouse(CDrawContext* context, CPoint& where, long buttons = -1);
    // Answers true when the view took the wheel; the base takes nothing.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    // Key handlers answer 1 when they handled the key, -1 otherwise.
    virtual long onKeyDown(VstKeyCode& keyCode);
    virtual long onKeyUp(VstKeyCode& keyCode);

    virtual void setDirty(bool val = true);
    virtual bool isDirty() const;
    // Asks the frame to redraw this view at its next idle.
    void invalid();

    // True for this class's name and the names of its bases ("CView" here).
    virtual bool isTypeOf(const char* name) const;

    virtual void setViewSize(const CRect& rect);
    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const {
        rect = size;
        return rect;
    }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CRect& getMouseableArea(CRect& rect) const {
        rect = mouseableArea;
        return rect;
    }
    // True when the point falls on the view's mouseable area.
    virtual bool hitTest(const CPoint& where, long buttons = -1) const;

    virtual void setMouseEnabled(bool enable = true) { bMouseEnabled = enable; }
    bool getMouseEnabled() const { return bMouseEnabled; }
    virtual void setTransparency(bool val) { bTransparencyEnabled = val; }
    bool getTransparency() const { return bTransparencyEnabled; }

    // The view holds one reference to its background bitmap.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }

    // Called by containers when the view is added to or removed from them.
    virtual void attached(CViewContainer* parent);
    virtual void removed(CViewContainer* parent);
    bool isAttached() const { return pParentView != nullptr; }
    CViewContainer* getParentView() const { return pParentView; }
    CFrame* getFrame() const { return pParentFrame; }

    // Focus: the frame calls these when the view gains or loses the focus.
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // The pointer position now, in frame coordinates (through the frame's input source).
    void getMouseLocation(CDrawContext* context, CPoint& point);

protected:
    CRect size;
    CRect mouseableArea;
    CFrame* pParentFrame = nullptr;
    CViewContainer* pParentView = nullptr;
    CBitmap* pBackground = nullptr;
    bool bDirty = false;
    bool bMouseEnabled = true;
    bool bTransparencyEnabled = false;
};

// A view that holds other views and owns them: it forgets each one when it is
// removed (unless told otherwise) or when the container is deleted.
class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    // Takes over the caller's reference; false (and nothing kept) for null or an
    // already attached view.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    long getNbViews() const;
    CView* getView(long index) const;
    // The topmost mouse-enabled child under the point, or null.
    CView* getViewAt(const CPoint& where) const;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;
    bool isDirty() const override;
    void setDirty(bool val = true) override;
    bool isTypeOf(const char* name) const override;
    void attached(CViewContainer* parent) override;
    void removed(CViewContainer* parent) override;

    void setBackgroundColor(const CColor& color) { backgroundColor = color; }
    CColor getBackgroundColor() const { return backgroundColor; }

    // Redraws the children that report isDirty(); answers whether any was drawn.
    bool drawDirtyViews(CDrawContext* context);

protected:
    // Draws the background bitmap (or colour) clipped to area.
    void drawBackgroundRect(CDrawContext* context, const CRect& area);

    struct ViewList;
    ViewList* children;
    CColor backgroundColor;
};

}  // namespace VSTGUI
