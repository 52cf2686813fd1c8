// Painting windows of dialog programs. Every top-level window has a picture of its client
// area (its surface) that it and its children draw into through window device contexts;
// the backend shows that picture. A combo box draws into a picture of its own, laid over
// the control: what it leaves transparent shows the control beneath.
#pragma once

#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinTypes.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE when the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Takes the update region (the window is valid afterwards) and gives a DC clipped to it; an
// erase that was pending is done first (WM_ERASEBKGND with that DC). A window without
// WS_CLIPCHILDREN paints over its children, so the children under the update region become
// invalid in turn and repaint after it. Null for a window that does not exist.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC over the whole client area (clipped to what the ancestors show); given back with
// ReleaseDC. A window has no frame here, so GetWindowDC gives the same.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// The class library's DCs of a window.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(class CWnd* window);
    explicit CPaintDC(HWND window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(class CWnd* window);
    explicit CClientDC(HWND window);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

class CWindowDC : public CClientDC {
public:
    using CClientDC::CClientDC;
};

namespace dialogs {

// The picture behind a window: 32-bit BGRX rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// Pixels of a window's own picture (a combo box's layer) in that colour were not drawn.
inline constexpr DWORD kTransparentPixel = 0x00FE01FE;

// A copy of the picture a window draws into, with the origin of the window's client area
// in it. False when the window has none yet.
bool CopyPicture(HWND window, Picture& picture, POINT* origin);
// One pixel of what a window shows at a client point, as a COLORREF; CLR_INVALID where
// nothing was drawn.
COLORREF PixelAt(HWND window, int x, int y);
// Forgets a window's picture (the window goes away).
void ForgetPicture(HWND window);

}  // namespace dialogs
