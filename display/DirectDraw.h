// CDirectDraw: the program's one display object. It connects DirectDraw to the main
// window (windowed, no mode change), owns the primary surface and a back buffer of the
// same size, keeps the current drawing target and presents rectangles of the back buffer
// with the software cursor drawn in.
//
// The drawing protocol: SelectBackBuffer, draw on GetTargetSurface (through its DC or by
// blits; a component composing in a surface of its own switches with SetTarget and
// restores the previous target), SelectPrimary, then UpdateScreenRect with the rectangle
// that changed (or null for the whole screen).
//
// The drawing target belongs to the calling thread: a worker that draws selects its own
// without moving the main thread's. Drawing on surfaces and presenting take one recursive
// lock (CDisplayLock); a thread that composes a whole frame holds it from its first
// drawing to its presentation, so nobody shows or draws into half of it.
#pragma once

#include "display/DirectDrawSurface.h"
#include "platform/mfc/Object.h"

// The software cursor, drawn into the back buffer around each presentation. The cursor
// component installs these; without them nothing is drawn.
struct DisplayCursorHooks {
    // Draws the cursor into the back buffer when its rectangle meets 'rect' (null: the
    // whole screen), saving what lies under it.
    void (*drawIfInside)(const RECT* rect);
    // Puts back what the cursor covered.
    void (*erase)();
};

class CDirectDraw : public CObject {
    DECLARE_DYNAMIC(CDirectDraw)
public:
    // Thrown by failing DirectDraw calls inside Connect and caught there.
    struct error {};

    // The first instance becomes g_pDirectDraw.
    CDirectDraw();
    ~CDirectDraw() override;
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    // FALSE when DirectDraw cannot be set up; a failure to make the primary surface
    // throws CDirectXError.
    static BOOL Connect(HWND window, int* width, int* height, int* depth);
    static void CreateBackBuffer();
    static CDirectDraw* SelectPrimary();
    static void SelectBackBuffer();
    // Returns the previous target.
    static CDirectDrawSurface* SetTarget(CDirectDrawSurface* surface);
    // Null: the whole screen; (0, 0, 0, 0): nothing at all. Afterwards the target is the
    // back buffer. Never throws.
    static void UpdateScreenRect(const RECT* rect);
    static void CopyBackToScreen(const RECT* rect);
    static void CopyScreenToBack(const RECT* rect);
    static void SetClipperWindow(HWND window);
    static void CreateClipper();
    // Presents the rectangle at once; the other arguments have no effect.
    static void TransitionRect(int steps, int stepDelayMs, const RECT* rect, int unused1 = 0, int unused2 = 0);
    // The back buffer reaches the screen in a random order of cells (n x n pixel grid
    // offsets, n the square root of 'cells') or of blocks, 'delayMs' apart.
    static void DissolveScreen(int cells, int delayMs);
    static void RevealByBlocks(int blocks, int delayMs);

    static void SetCursorHooks(const DisplayCursorHooks* hooks);

    // The display lock. Recursive; every surface's drawing call takes it (from Lock to
    // Unlock, from GetDC to ReleaseDC), and so does presenting.
    static void LockDisplay();
    static void UnlockDisplay();

    IDirectDraw4* m_interface;
    CDirectDrawSurface* m_primary;
    CDirectDrawSurface* m_backBuffer;
    IDirectDrawClipper* m_clipper;
    int m_width;
    int m_height;
    int m_depth;
};

// Holds the display lock for one scope.
class CDisplayLock {
public:
    CDisplayLock() { CDirectDraw::LockDisplay(); }
    ~CDisplayLock() { CDirectDraw::UnlockDisplay(); }
    CDisplayLock(const CDisplayLock&) = delete;
    CDisplayLock& operator=(const CDisplayLock&) = delete;
};

extern CDirectDraw* g_pDirectDraw;

CDirectDrawSurface* GetPrimarySurface();
CDirectDrawSurface* GetBackBuffer();
CDirectDrawSurface* GetTargetSurface();
int GetScreenWidth();
int GetScreenHeight();

// What a window over the whole screen keeps of the screen under it: a copy of the back
// buffer at screen size, and that copy put back (the back buffer shown with an 8-step
// transition) and deleted.
CDirectDrawSurface* CopyBackBuffer();
void RestoreBackBuffer(CDirectDrawSurface*& copy);
IDirectDraw4* GetDirectDrawInterface();
