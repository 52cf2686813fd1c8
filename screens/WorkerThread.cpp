#include "screens/WorkerThread.h"

CWorkerThread::CWorkerThread() : m_done(CreateEventA(nullptr, TRUE, TRUE, nullptr)), m_thread(nullptr), m_threadId(0)
{
}

CWorkerThread::~CWorkerThread()
{
    Join();
    CloseHandle(m_done);
}

void CWorkerThread::Start()
{
    if (m_thread) {
        if (IsRunning())
            return;
        Join();
    }
    ResetEvent(m_done);
    m_thread = CreateThread(nullptr, 0, &CWorkerThread::ThreadProc, this, 0, &m_threadId);
    if (!m_thread)
        SetEvent(m_done);
}

BOOL CWorkerThread::Wait(DWORD milliseconds)
{
    if (!m_thread)
        return TRUE;
    if (WaitForSingleObject(m_done, milliseconds) != WAIT_OBJECT_0)
        return FALSE;
    Join();
    return TRUE;
}

void CWorkerThread::Join()
{
    if (!m_thread)
        return;
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_threadId = 0;
}

BOOL CWorkerThread::IsRunning() const
{
    return m_thread && WaitForSingleObject(m_done, 0) != WAIT_OBJECT_0;
}

DWORD WINAPI CWorkerThread::ThreadProc(LPVOID parameter)
{
    CWorkerThread* self = static_cast<CWorkerThread*>(parameter);
    self->Run();
    SetEvent(self->m_done);
    return 0;
}
