// Window timers and multimedia timers. Both follow the headless clock in headless mode
// (see Desktop.h) and the monotonic clock of GetTickCount otherwise.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/ui/Window.h"

// Window timers: WM_TIMER (wParam the id, lParam the procedure or 0) reaches the window's
// thread when no other message waits. A timer that elapsed several times before its message
// was retrieved gives one message; the next one comes at the next multiple of the period.
// Setting an id that the window already uses restarts that timer with the new period. With
// a null window the timer belongs to the calling thread and gets a fresh id; with a procedure
// DispatchMessage calls it instead of the window procedure. Periods below 10 ms count as 10.
typedef VOID(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);
#define USER_TIMER_MINIMUM 0x0000000A
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Multimedia timers: the callbacks of all of them run one after another on one timer
// thread, never on the caller's. timeKillEvent waits for a callback of that timer that is
// running, unless called from that timer thread (from inside a callback); once it returns
// the callback is not called again. A periodic timer that falls behind skips the periods it
// missed rather than firing in a burst. A callback hands work to a window's thread with
// PostMessage, which is safe from the timer thread.
typedef UINT MMRESULT;
typedef void(CALLBACK* LPTIMECALLBACK)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                       DWORD_PTR reserved2);
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define MMSYSERR_INVALPARAM 11
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_KILL_SYNCHRONOUS 0x0100
// The delay is in 1..1000000 ms; the resolution is accepted and not needed. Returns the
// timer id, 0 on failure.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT id);
