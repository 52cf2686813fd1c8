// Cursors: the shape shown at the pointer. The shape is shown while the display count is
// at least 0 and a cursor is set; the count starts at 0.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/Module.h"

// Sets the shape (null: none) and returns the previous one. Nothing else changes it: the
// default handling of WM_SETCURSOR sets the class cursor of the window under the pointer
// when the class has one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Adds 1 (show) or takes 1 away (hide) from the display count and returns the new count.
int ShowCursor(BOOL show);

// The system cursors, for a null instance; anything else gives null.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
#define LoadCursor LoadCursorA

// A cursor file: ".cur" (one or more pictures; the largest is taken) or an animated ".ani".
// The path is in Windows form. Null when the file is missing or not a cursor.
HCURSOR LoadCursorFromFileA(LPCSTR path);
#define LoadCursorFromFile LoadCursorFromFileA

// A cursor from a 32-bit picture: rows of 'width' pixels with bytes blue, green, red and
// alpha (0 transparent, 255 opaque), 'pitch' bytes apart, top row first. The hot spot is
// the pixel that sits at the pointer position. The pixels are copied.
HCURSOR CreateCursorFromPixels(int width, int height, const void* pixels, int pitch, int hotX, int hotY);

// An animated cursor: its frames shown in turn, each for its time in 1/60 s.
struct CURSORFRAME {
    int width;
    int height;
    const void* pixels;  // as for CreateCursorFromPixels
    int pitch;
    int hotX;
    int hotY;
    DWORD jiffies;
};
HCURSOR CreateAnimatedCursor(const CURSORFRAME* frames, UINT count);

// System cursors are shared and cannot be destroyed. Destroying the cursor in use leaves
// no cursor set.
BOOL DestroyCursor(HCURSOR cursor);
