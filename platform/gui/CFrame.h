// SPDX-License-Identifier: ISC
// The frame: the top view of an editor window. It owns its views, keeps the
// focus view and an optional modal view (which alone gets the mouse while it
// is set), routes mouse, wheel and key input, redraws dirty views on idle and
// passes edit gestures and idle requests to its editor.
//
// Where it draws: with a system window (an X11 window id given as void*,
// the host's parent window) on a reachable display, the frame makes a child
// window of it on its own Display connection (opened on the calling, user-
// interface thread; XInitThreads is never called). Otherwise, or when that
// fails, it draws into an offscreen cairo image. Either way the frame works
// the same; see OffscreenRender.h for reading its pixels.
//
// Scale: views are placed in units; the frame's window and image have
// getScale() pixels per unit (the editor's scale factor, 1 without an
// editor), so a layout drawn at 1x is drawn sharp at 1.5x or 2x.
//
// Hover: the windowing side reports pointer moves and the pointer leaving
// the window; the frame tells its editor which view the pointer is over.
//
// Overlays: views drawn over all the children that take no input and are not
// counted among the children (read-outs, displays).
#pragma once

#include <vector>

#include "CView.h"

namespace VSTGUI {

class FrameBackend;
class PluginGUIEditor;
class PointerSource;
struct PointerState;

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, void* systemWindow, PluginGUIEditor* editor);
    ~CFrame() override;

    // Draws the whole frame (background, views, modal view) and shows it. With a
    // null context the frame makes its own on its backend.
    void draw(CDrawContext* context = nullptr) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;
    // setDirty(true) asks for a redraw of the whole frame at the next idle.
    void setDirty(bool val = true) override;
    bool isDirty() const override;
    bool isTypeOf(const char* name) const override;

    bool removeView(CView* view, bool withForget = true) override;

    // Resizes the frame and its window and asks for a full redraw.
    bool setSize(CCoord width, CCoord height);

    // Sets the modal view. Refused (false) when one is set already and view is
    // not null. While set, a modal view that is not a child of the frame belongs
    // to the frame (deleted with it); clearing it (null) hands that reference
    // back to whoever set it.
    bool setModalView(CView* view);
    CView* getModalView() const { return pModalView; }

    void setFocusView(CView* view);
    CView* getFocusView() const { return pFocusView; }

    // Pixels per unit of the frame's window and image.
    double getScale() const { return scale; }

    // Adds a view drawn over the children, taking over the caller's reference;
    // it never gets mouse input. False for null or an attached view.
    bool addOverlayView(CView* view);
    long getNbOverlayViews() const;

    // The pointer moved to where (frame units) or left the window. The frame
    // finds the mouse-enabled view under the pointer and, when that changed,
    // tells its editor (PluginGUIEditor::onMouseOverView).
    void onMouseMoved(const CPoint& where);
    void onMouseExited();
    // The view under the pointer as last reported, or null.
    CView* getMouseOverView() const { return pMouseOverView; }

    // The editor's knob mode (kCircularMode without an editor).
    long getKnobMode() const;
    PluginGUIEditor* getEditor() const { return pEditor; }

    // Edit gestures and idle requests of the controls, passed to the editor.
    void beginEdit(long tag);
    void endEdit(long tag);
    void doIdleStuff();

    // Handles pending window events (expose, mouse, wheel, keys), then redraws
    // what is dirty. Hosts drive this through the editor's idle.
    void idle();
    // Handles pending window events only.
    void pumpEvents();

    // The host's parent window given to the constructor, and the frame's own
    // window (the X11 child window id, or null when drawing offscreen).
    void* getSystemWindow() const { return pSystemWindow; }
    void* getNativeWindow() const;
    // The descriptor of the frame's display connection, readable when window
    // events wait (-1 offscreen): hosts with a run loop watch it and call idle().
    int getEventDescriptor() const;

    // Input: the pointer source the controls' mouse loops read. By default the
    // backend's; a test may install its own (not owned; null restores the backend's).
    void setPointerSource(PointerSource* source) { pPointerSource = source; }
    PointerState queryPointer(bool advance);
    // True while a mouse, wheel or key handler of the frame is running.
    bool isTracking() const { return trackingDepth > 0; }

    // Opens a small modal window showing message and explanation with an OK
    // button and waits for it; false when the frame has no display to show it on.
    bool showMessage(const char* message, const char* explanation);

    FrameBackend* getBackend() const { return backend; }

private:
    void drawAll(CDrawContext* context, const CRect& area);
    void setMouseOverView(CView* view);

    PluginGUIEditor* pEditor;
    void* pSystemWindow;
    FrameBackend* backend = nullptr;
    PointerSource* pPointerSource = nullptr;
    CView* pModalView = nullptr;
    CView* pFocusView = nullptr;
    CView* pMouseOverView = nullptr;
    std::vector<CView*> overlays;
    double scale = 1.0;
    bool frameDirty = true;
    int trackingDepth = 0;
};

}  // namespace VSTGUI
