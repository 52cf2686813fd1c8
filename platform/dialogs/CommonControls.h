// Common controls the installer's dialogs use beyond the basic classes: the progress bar
// ("msctls_progress32") and the up-down control ("msctls_updown32"), both drawn by the
// layer; and what a device context tells of the screen.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinTypes.h"

#define PROGRESS_CLASS "msctls_progress32"
#define UPDOWN_CLASS "msctls_updown32"

// Registers the two classes (again after a headless reset). Every dialog made from a
// table with them needs it first.
void InitCommonControls();

// Progress bar: positions are kept inside the range, so a position past the upper end
// shows a full bar.
#define PBS_SMOOTH 0x01
#define PBM_SETRANGE (WM_USER + 1)    // lParam MAKELPARAM(lower, upper); answers the old range
#define PBM_SETPOS (WM_USER + 2)      // answers the old position
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)  // wParam lower, lParam upper
#define PBM_GETRANGE (WM_USER + 7)    // wParam TRUE: the lower end, else the upper
#define PBM_GETPOS (WM_USER + 8)

// Up-down control. With UDS_AUTOBUDDY the window made just before it is its buddy; with
// UDS_ALIGNRIGHT it takes its place at the buddy's right edge and the buddy narrows; with
// UDS_SETBUDDYINT the buddy shows the position in decimal. A press of its upper half adds
// one, of its lower half takes one away (repeating while held); with UDS_ARROWKEYS the up
// and down keys do the same in the buddy. The parent may refuse a change (UDN_DELTAPOS)
// and then hears of it (WM_VSCROLL, SB_THUMBPOSITION).
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDM_SETRANGE (WM_USER + 101)  // lParam MAKELONG(upper, lower)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)    // lParam the position
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)  // wParam lower, lParam upper
#define UDM_GETRANGE32 (WM_USER + 112)  // wParam, lParam int* lower and upper
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;
#ifndef WM_VSCROLL
#define WM_VSCROLL 0x0115
#endif
#ifndef WM_HSCROLL
#define WM_HSCROLL 0x0114
#endif
#define SB_THUMBPOSITION 4
#define SB_ENDSCROLL 8

class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { ::SendMessageA(m_hWnd, PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    int SetPos(int position) { return int(::SendMessageA(m_hWnd, PBM_SETPOS, WPARAM(position), 0)); }
    int GetPos() const { return int(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }
};

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { ::SendMessageA(m_hWnd, UDM_SETRANGE, 0, MAKELONG(upper, lower)); }
    void SetRange32(int lower, int upper) { ::SendMessageA(m_hWnd, UDM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    void GetRange32(int& lower, int& upper) const
    {
        ::SendMessageA(m_hWnd, UDM_GETRANGE32, WPARAM(&lower), LPARAM(&upper));
    }
    int SetPos(int position) { return int(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, LPARAM(position))); }
    int GetPos() const { return int(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, 0)); }
    CWnd* GetBuddy() const { return FromHandle(HWND(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0))); }
};

// What a device context tells of the screen it belongs to. The depth is the window
// system's (its screen visual) while it runs, else the 32 bits of the layer's pictures.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
int GetDeviceCaps(HDC dc, int index);
