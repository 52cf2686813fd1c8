// Inside platform/win only: the handle table and the one lock under which every
// waitable object changes state. Program code never includes this header.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/win/Kernel.h"

namespace winkernel {

// Token: an access token of platform/sys, which keeps its own objects in this table.
enum class ObjectKind { Event, Thread, Mutex, Process, File, Find, Token };

// Every waitable state change happens under WaitLock() and ends with
// WaitChanged().notify_all(); waiters re-check their objects on each wake-up.
std::mutex& WaitLock();
std::condition_variable& WaitChanged();

// One wait in progress: who waits, and the serial number of its start (a pulsed
// event releases only the waits that had started before the pulse).
struct WaitContext {
    DWORD threadId;
    unsigned long long serial;
};

class CKernelObject {
public:
    explicit CKernelObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~CKernelObject() = default;
    CKernelObject(const CKernelObject&) = delete;
    CKernelObject& operator=(const CKernelObject&) = delete;

    ObjectKind Kind() const { return m_kind; }
    virtual bool IsWaitable() const { return false; }

    // Called under WaitLock(). TryAcquire takes the signal when it is there (an
    // auto-reset event resets, a mutex becomes owned) and says whether it was;
    // UndoAcquire gives back what TryAcquire took, for a wait-all that cannot
    // complete yet. 'abandoned' is set when a mutex is acquired from a thread that
    // ended while owning it.
    virtual bool TryAcquire(const struct WaitContext& wait, bool& abandoned)
    {
        (void)wait;
        abandoned = false;
        return false;
    }
    virtual void UndoAcquire(const struct WaitContext& wait) { (void)wait; }
    // A waiter enters (+1) or leaves (-1) a wait on this object.
    virtual void CountWaiter(int delta) { (void)delta; }
    // True when the state can change without anyone in this process notifying
    // (another process's mutex): waiters then poll.
    virtual bool NeedsPolling() const { return false; }

private:
    ObjectKind m_kind;
};

HANDLE AddHandle(std::shared_ptr<CKernelObject> object);
std::shared_ptr<CKernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle, ObjectKind kind)
{
    std::shared_ptr<CKernelObject> object = LookupHandle(handle);
    if (!object || object->Kind() != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Pseudo handles of the caller.
#define WINKERNEL_CURRENT_PROCESS ((HANDLE)(LONG_PTR)-1)
#define WINKERNEL_CURRENT_THREAD ((HANDLE)(LONG_PTR)-2)

// A thread created by CreateThread that TerminateThread asked to end leaves from
// here; the layer's blocking calls (waits, Sleep) call it.
void ExitIfTerminated();

// Called under WaitLock() when a thread ends, so that the mutexes it owned
// become abandoned.
void AbandonMutexesOf(DWORD threadId);

// errno to the Windows error code of a failed file or system call.
DWORD ErrorFromErrno(int error);

}  // namespace winkernel
