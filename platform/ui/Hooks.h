// Hooks for a layer that shows windows of this tree in another window system (the dialog
// programs' GTK windows) and runs that system's event loop on the same thread.
#pragma once

#include "platform/win/WinTypes.h"

// Called after a window's text, visibility, enabled state, position, size, z-order, style or
// focus changed, on the thread that changed it and with no lock of the layer held. A window
// that loses the focus and the one that gains it are both named.
typedef void (*WINDOWCHANGEHOOK)(HWND window);
void SetWindowChangeHook(WINDOWCHANGEHOOK hook);

// While the calling thread waits for messages (GetMessage, WaitMessage, the timed waits, a
// SendMessage waiting for its answer, a message box's loop) it calls 'wait' instead of
// blocking: 'wait' runs the other event loop and returns when 'wake' was called (from any
// thread, before or during the wait) or after 'milliseconds' (INFINITE: no time-out). The
// layer calls 'wake' whenever it would wake the thread. A wait that is over at once (a timed
// wait of 0 ms, a poll) calls 'wait' with 0: one turn that must not block. Null removes the hook.
struct MESSAGEWAITHOOK {
    void (*wait)(void* context, DWORD milliseconds);
    void (*wake)(void* context);
    void* context;
};
void SetMessageWaitHook(const MESSAGEWAITHOOK* hook);

// Message boxes shown by that window system: MessageBoxA calls the hook (with the owner
// already disabled) and returns its answer. The hook runs the thread's messages while the
// box is open, as a modal loop does. Null goes back to the layer's own boxes.
typedef int (*MESSAGEBOXHOOK)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void SetMessageBoxHook(MESSAGEBOXHOOK hook);
