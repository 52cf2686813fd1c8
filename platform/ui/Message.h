// Messages and message queues. Every thread that owns windows (or calls the functions below)
// has one queue. Retrieval follows Windows: sent messages are handled first (inside
// GetMessage, PeekMessage and a waiting SendMessage, at any depth of nested loops), then the
// first posted message, then WM_QUIT once PostQuitMessage was called and nothing is posted,
// then input, then WM_PAINT, then WM_TIMER (one per timer however many periods passed).
#pragma once

#include "platform/win/Kernel.h"
#include "platform/win/WinTypes.h"
#include "platform/ui/Window.h"

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_CAPTURECHANGED 0x0215
// Messages of dialogs and controls, which platform/dialogs answers.
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_SHOWWINDOW 0x0018
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_INITDIALOG 0x0110
#define WM_SIZING 0x0214
#define WM_DROPFILES 0x0233
#define WM_USER 0x0400

// WM_NOTIFY: lParam points at a record that begins with this header.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;
// WM_DRAWITEM
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
#define WM_APP 0x8000

// Hit-test codes (low word of WM_SETCURSOR's lParam, result of WM_NCHITTEST).
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // GetTickCount when the message was posted or the input happened
    POINT pt;    // pointer position (desktop coordinates) at that time
};
typedef MSG* LPMSG;
typedef MSG* PMSG;

// Mouse messages carry client coordinates as two signed 16-bit values.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Posting is safe from any thread; the message goes to the queue of the window's thread
// (a null window posts to the calling thread). Fails for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#define PostMessage PostMessageA
void PostQuitMessage(int exitCode);
// A message with no window (MSG::hwnd null) to the queue of the thread with that id (as
// GetCurrentThreadId gives it); its GetMessage and PeekMessage retrieve it, and
// DispatchMessage does nothing with it. Safe from any thread. Fails with
// ERROR_INVALID_THREAD_ID when that thread has no queue yet: a thread has one from its first
// call of the functions of this header or from its first window (posting to the calling
// thread makes its queue).
#define ERROR_INVALID_THREAD_ID 1444L
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
#define PostThreadMessage PostThreadMessageA

// On the window's own thread the procedure is called at once. From another thread the
// message waits in the receiver's queue until the receiver retrieves messages; meanwhile
// the sender handles messages sent to itself. The result is 0 when the window does not
// exist, or when it or its thread goes away before answering.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#define SendMessage SendMessageA

// window: null for every message of the thread, (HWND)-1 for thread messages only, else that
// window's. first and last: a range of message numbers, both 0 for all.
// GetMessage waits; it returns 0 for WM_QUIT and -1 for a window filter naming no window.
BOOL GetMessageA(LPMSG message, HWND window, UINT first, UINT last);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// WM_PAINT stays whatever the flags say, until the window is validated.
BOOL PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT removeFlags);
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA

// WM_KEYDOWN of Backspace, Tab, Enter, Escape and of Ctrl with a letter posts the WM_CHAR
// that the key makes. Printable characters reach the queue as WM_CHAR input by themselves
// (the keyboard layout's characters, in Windows-1252), right after their key-down.
BOOL TranslateMessage(const MSG* message);
// Calls the window's procedure (or, for WM_TIMER, the timer's procedure). Returns its result.
LRESULT DispatchMessageA(const MSG* message);
#define DispatchMessage DispatchMessageA

// Registered messages: the same name (compared without regard to case) always gives the
// same number, in 0xC000..0xFFFF; 0 for an empty name.
UINT RegisterWindowMessageA(LPCSTR name);
#define RegisterWindowMessage RegisterWindowMessageA

// Waiting without retrieving. Both return as soon as the thread has a message that
// GetMessage would retrieve (posted, sent, input, paint, a due timer, WM_QUIT), whether it
// came before the call or during it; messages sent from other threads are handled meanwhile.
// Time-outs run on the layer's clock: the headless clock in headless mode, so that a test
// moves past a time-out with HeadlessAdvanceClock instead of sleeping.
BOOL WaitMessage();
// Kernel handles are not waited on here: 'count' must be 0 (else WAIT_FAILED with
// ERROR_INVALID_PARAMETER); every kind of message ends the wait, whatever 'wakeMask' names.
// WAIT_OBJECT_0 when a message waits, WAIT_TIMEOUT when the time is up (at once with 0 ms).
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// One turn of a local message loop (a wait inside an operation that dispatches the
// thread's messages itself): when a message waits, it is removed, translated and dispatched.
// WM_QUIT is not dispatched: it is posted again with its exit code, so that the local loop
// ends and every loop around it, the application's last, ends too. Loops that poll call
// MsgWaitForMultipleObjects when this answers PUMP_IDLE instead of spinning. A local loop
// built on GetMessage follows the same rule: when it returns 0, PostQuitMessage(msg.wParam)
// and leave.
#define PUMP_QUIT (-1)
#define PUMP_IDLE 0
#define PUMP_DISPATCHED 1
int PumpWaitingMessage();
