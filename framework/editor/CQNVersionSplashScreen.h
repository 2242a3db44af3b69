// SPDX-License-Identifier: ISC
// CQNVersionSplashScreen: a click area that, when clicked, covers part of the
// window with a modal picture carrying one line of text (version
// information); a click on the picture removes it again. The picture and the
// text are drawn by CQNVersionSplashScreenView, the modal view it creates.
#pragma once

#include <cstdint>

#include "vstgui.h"

class CQNVersionSplashScreen : public VSTGUI::CSplashScreen {
public:
    // Characters the text line keeps.
    static constexpr int32_t TEXT_LENGTH = 255;

    // size is the click area, displayRect where the picture is shown, offset
    // the picture's source offset in the bitmap.
    CQNVersionSplashScreen(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, long tag,
                           VSTGUI::CBitmap* background, const VSTGUI::CRect& displayRect,
                           const VSTGUI::CPoint& offset);
    ~CQNVersionSplashScreen() override;

    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons = -1) override;
    bool isTypeOf(const char* name) const override;

    // Copies the text into buffer, which holds maxLength + 1 bytes.
    virtual void getText(char* buffer, int32_t maxLength) const;
    // Keeps up to 255 characters of source.
    virtual void setText(const char* source);
    // Where the text starts, relative to the picture's top-left corner.
    virtual VSTGUI::CPoint getTextOffset() const;
    virtual void setTextOffset(VSTGUI::CPoint offset);
    virtual VSTGUI::CColor getTextColor() const;
    virtual void setTextColor(VSTGUI::CColor color);
    virtual int32_t getTextFont() const;
    virtual void setTextFont(VSTGUI::CFont font);
    virtual int32_t getTextFace() const;
    virtual void setTextFace(int32_t face);

protected:
    char text[TEXT_LENGTH + 1];
    VSTGUI::CPoint textOffset;
    VSTGUI::CColor textColor;
    int32_t textFont;
    int32_t textFace;
};

class CQNVersionSplashScreenView : public VSTGUI::CView {
public:
    // Shows screen's picture and text over size; screen is not owned.
    CQNVersionSplashScreenView(const VSTGUI::CRect& size, CQNVersionSplashScreen* screen);
    ~CQNVersionSplashScreenView() override;

    void draw(VSTGUI::CDrawContext* context) override;
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons = -1) override;

    // The text's rectangle: from the text offset, 200 pixels wide, 16 high.
    VSTGUI::CRect getTextRect() const;

protected:
    CQNVersionSplashScreen* screen;
};
