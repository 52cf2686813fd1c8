// CAnimationButton: an image button whose face is a frame animation: an object of the
// scene that moves while the pointer is on it and plays to its end when clicked. Its
// window is an invisible area over the face or over a zone the caller gives; hit testing,
// capture and notifications are the image button's.
//
// For a menu item the face is moved onto the button's window while the pointer is on it
// and put back afterwards, and the face is interruptible (the screen ticks it while its
// menu is open).
#pragma once

#include "display/Animation.h"
#include "display/ImageButton.h"

class CAnimationButton : public CImageButton {
    DECLARE_DYNAMIC(CAnimationButton)
public:
    CAnimationButton();
    CAnimationButton(CWnd* parent, CString directory, CString name, int x, int y, int frames, int framesPerRow,
                     int framesPerSecond, WORD id, int drawMode, BYTE menuItem, CRect* zone);
    ~CAnimationButton() override;

    // The face is directory + "\_Image\" + name, as the animation finds it (".bmp" frames
    // draw opaque whatever the mode asked); the window covers the zone when one is given,
    // else the face.
    BOOL Create(CWnd* parent, CString directory, CString name, int x, int y, int frames, int framesPerRow,
                int framesPerSecond, WORD id, int drawMode, BYTE menuItem, CRect* zone);
    int SetScript(const char* text);
    // The face drops its saved background.
    void ForgetBackground();

    CAnimation* GetAnimation() override;
    // The window and the face move by dx within a world 'wrap' wide (or high); a wrap
    // below 1 moves without wrapping.
    void SetX(int x, int dx, int wrap, BOOL absolute) override;
    void SetY(int y, int dy, int wrap, BOOL absolute) override;
    ImgBitmap* GetFrameImage(int frame, RECT* sourceRect = nullptr) override;
    void DrawAt(int x, int y, BOOL restore) override;
    void Draw() override;
    void DrawOffscreen() override;
    void Stop() override;
    void Prepare() override;
    BOOL IsAnimated() override;
    // soundPlayed: the caller has played the hover sound already.
    void Hover(BOOL soundPlayed) override;
    void Leave(BOOL redraw) override;
    void Click(BOOL redraw) override;
    virtual void NotifyPress(BOOL unused);

protected:
    void PutFaceBack();

    CAnimation m_face;
    // The face's own place, while a menu item shows it on its window.
    CPoint m_savedPosition;
    bool m_faceAway;
};
