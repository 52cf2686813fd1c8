// CScreenHost: what the widgets need of the screen they sit on. The screen framework sits
// above the display engine, so the screen class implements this small interface and a
// widget finds it on its parent window; a parent that is no screen (a menu, the disc
// prompt, the quit window) has none.
#pragma once

#include "platform/mfc/Rect.h"
#include "platform/win/WinTypes.h"

class CImage;
class CWnd;

class CScreenHost {
public:
    virtual ~CScreenHost() = default;

    // The screen kind, 0 for the home, city and world panoramas.
    virtual int GetKind() = 0;
    // The common "Signalization" picture that opens the image menu; null when none.
    virtual CImage* GetSignalization() = 0;
    virtual void StopAll(int unused) = 0;
    virtual BOOL StopTimers() = 0;
    virtual BOOL StartTimers(int unused) = 0;
    // One tick of the screen's animations.
    virtual void StepAnimations() = 0;
    // Closes the screen's image menu for good: its open and sliding flags cleared and the
    // mouse capture given back.
    virtual void CloseImageMenu() = 0;
    // A pointer move that a button hands to the panorama beneath it; the point is on the
    // screen (the screen window covers the whole display).
    virtual void OnPanoramaMouseMove(UINT flags, CPoint point) = 0;
};

// The screen behind a window; null when the window is no screen.
CScreenHost* FindScreenHost(CWnd* window);
