// Windows of the emulated desktop: classes and window procedures, the window tree (top-level
// popups with owners, child windows with parents), z-order, visibility, enabled state,
// activation and focus, geometry and painting.
//
// There is no non-client area: a window's client area is its whole rectangle. Top-level
// rectangles are in desktop coordinates, a child's in its parent's client coordinates.
// A window belongs to the thread that created it; its procedure runs on that thread.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/ui/Rect.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef WORD ATOM;

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_BORDER 0x00800000L
#define WS_TABSTOP 0x00010000L
#define WS_GROUP 0x00020000L
#define WS_CHILDWINDOW WS_CHILD

// Extended window styles
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L

#define CW_USEDEFAULT ((int)0x80000000)

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA WNDCLASS;
typedef WNDCLASSA* LPWNDCLASSA;
typedef WNDCLASSA* LPWNDCLASS;

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCTA;
typedef CREATESTRUCTA* LPCREATESTRUCT;

// Class names compare without regard to case. Registering a name twice fails with
// ERROR_CLASS_ALREADY_EXISTS. The result is the class atom, 0 on failure.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass);
#define RegisterClass RegisterClassA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA

// Creation sends WM_NCCREATE (FALSE fails the creation) and WM_CREATE (-1 fails it) with a
// CREATESTRUCT, then shows the window when WS_VISIBLE was given. A child window (WS_CHILD)
// needs a parent and takes hMenu as its control id; for any other window the parent
// argument names its owner (the owner's top-level window). New windows go to the top of
// their siblings' z-order; WS_EX_TOPMOST windows stay above all others.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowEx CreateWindowExA
#define CreateWindowA(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowExA(0L, cls, name, style, x, y, w, h, parent, menu, inst, param)
#define CreateWindow CreateWindowA

// Destroys the owned windows first, hides the window, then sends WM_DESTROY to it and its
// children (parent first) and WM_NCDESTROY (children first). Its timers and the messages
// posted to it go with it. Only the window's own thread may destroy it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT CALLBACK DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcA
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#define CallWindowProc CallWindowProcA

// Window fields
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA
// Non-negative indexes reach the cbWndExtra bytes of the window. Setting GWL_STYLE
// changes the bits only: use ShowWindow and EnableWindow to show or enable.
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA

// Class fields, shared by every window of the class.
#define GCLP_HCURSOR (-12)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HICON (-14)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCL_HCURSOR GCLP_HCURSOR
#define GCL_HBRBACKGROUND GCLP_HBRBACKGROUND
#define GCL_HICON GCLP_HICON
#define GCL_WNDPROC GCLP_WNDPROC
ULONG_PTR GetClassLongPtrA(HWND window, int index);
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value);
DWORD GetClassLongA(HWND window, int index);
DWORD SetClassLongA(HWND window, int index, LONG value);
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA
#define GetClassLong GetClassLongA
#define SetClassLong SetClassLongA

// The tree. GetParent gives a child's parent and a top-level window's owner.
HWND GetParent(HWND window);
BOOL IsChild(HWND parent, HWND window);
// Control ids: GetDlgItem finds the direct child with that id (the topmost when several
// share it; null and ERROR_CONTROL_ID_NOT_FOUND when none); GetDlgCtrlID gives a child
// window's id, 0 for a top-level window.
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);

// Walking the tree in z-order, topmost first. The desktop window's children are the
// top-level windows; its handle serves as a starting point of GetWindow only. GW_CHILD gives
// a window's first child, GW_HWNDNEXT the sibling below it; null when there is none. No other
// relation is offered.
#define GW_HWNDNEXT 2
#define GW_CHILD 5
HWND GetDesktopWindow();
HWND GetWindow(HWND window, UINT command);

// The window text, first the window name given at creation; Windows-1252 bytes. The text is
// the window's own field (no WM_SETTEXT or WM_GETTEXT is sent), readable from any thread.
// GetWindowTextA copies at most maxCount - 1 characters and a terminating zero and returns
// the number copied; 0 with nothing written when maxCount is not positive. A null text sets
// an empty one.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR text, int maxCount);
int GetWindowTextLengthA(HWND window);
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA

// Showing. Showing a window invalidates it and its visible descendants (WM_PAINT follows
// later, or at once through UpdateWindow); hiding invalidates what it uncovers in the
// windows beneath. Show commands other than SW_SHOWNA, SW_SHOWNOACTIVATE and
// SW_SHOWMINNOACTIVE also activate a top-level window. The result tells whether the window
// was visible before.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
BOOL ShowWindow(HWND window, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);

// Disabling sends WM_CANCELMODE (whose default handling releases the mouse capture) and
// takes the keyboard focus away from the window and its descendants; a change of state
// sends WM_ENABLE. The result tells whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Position, size and z-order.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
// Unless SWP_NOREDRAW: what the window uncovers is invalidated in the windows beneath, and a
// window whose size changes is invalidated whole. Unless SWP_NOACTIVATE, a top-level window
// is activated.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);

BOOL GetWindowRect(HWND window, LPRECT rect);  // desktop coordinates
BOOL GetClientRect(HWND window, LPRECT rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// From one window's client coordinates to another's; a null window is the desktop.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The deepest window under a desktop point, looking through hidden windows and disabled
// child windows; null over the bare desktop or over a disabled top-level window. Mouse input
// goes there unless a window holds the capture.
HWND WindowFromPoint(POINT point);

// Activation and focus. Activating a top-level window brings it to the top, sends
// WM_ACTIVATE to the window losing activation and to the one gaining it; the default
// handling of WM_ACTIVATE gives the window the keyboard focus. Keyboard input goes to the
// focus window, or to the active window when no window has the focus.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// Sends WM_KILLFOCUS to the window losing the focus and WM_SETFOCUS to the one gaining it.
// A disabled window cannot take the focus (the result is then null).
HWND SetFocus(HWND window);
HWND GetFocus();

// Painting. A window's update region is kept in client coordinates and grows by union;
// invalidating a hidden window does nothing. WM_PAINT comes when no other message waits and
// keeps coming until the region is validated (DefWindowProc validates it).
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounding rectangle of the update region; with erase TRUE a pending erase is done first
// (WM_ERASEBKGND). Returns whether the region is not empty.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once to the window, then to its descendants, each when its update region
// is not empty.
BOOL UpdateWindow(HWND window);

// Display metrics: the screen (the desktop's size) and the fixed sizes that controls are
// drawn with; 0 for any other index.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
int GetSystemMetrics(int index);
