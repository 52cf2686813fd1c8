// CWorkerThread: a thread with one body (Run) that its owner starts, waits for and joins.
// The thread is never terminated from outside: its body ends when asked to, and the owner
// joins it, so it never dies holding a lock or half-way through a frame.
#pragma once

#include "platform/win/Kernel.h"

class CWorkerThread {
public:
    CWorkerThread();
    // The derived class must have ended its thread by now (its body is gone); a thread
    // still running is joined here all the same.
    virtual ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts the thread when none runs; a thread that has ended is joined first.
    void Start();
    // Waits at most that long for the body to return; TRUE when no thread runs any more
    // (it is joined then).
    BOOL Wait(DWORD milliseconds);
    // Waits for the body to return, however long it takes, and joins the thread.
    void Join();
    // Whether a thread has started and its body has not returned yet.
    BOOL IsRunning() const;

protected:
    // The thread's body.
    virtual void Run() = 0;

private:
    static DWORD WINAPI ThreadProc(LPVOID parameter);

    // Manual reset: signalled while no body runs.
    HANDLE m_done;
    // Only the owner's thread touches the handle: the worker never clears it.
    HANDLE m_thread;
    DWORD m_threadId;
};
