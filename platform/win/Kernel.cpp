#include "platform/win/Kernel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/win/KernelObject.h"

extern char** environ;

namespace winkernel {

std::mutex& WaitLock()
{
    // Never destroyed: detached threads may still wait while the process exits.
    static std::mutex* s_lock = new std::mutex;
    return *s_lock;
}

std::condition_variable& WaitChanged()
{
    static std::condition_variable* s_changed = new std::condition_variable;
    return *s_changed;
}

namespace {

struct CHandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<CKernelObject>> objects;
    // Values are never reused, so a stale handle fails instead of reaching a new object.
    uintptr_t next = 0x1000;
};

CHandleTable& Table()
{
    static CHandleTable* s_table = new CHandleTable;
    return *s_table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<CKernelObject> object)
{
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.next += 4;
    table.objects.emplace(table.next, std::move(object));
    return reinterpret_cast<HANDLE>(table.next);
}

std::shared_ptr<CKernelObject> LookupHandle(HANDLE handle)
{
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end())
        return nullptr;
    return it->second;
}

static std::shared_ptr<CKernelObject> RemoveHandle(HANDLE handle)
{
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end())
        return nullptr;
    std::shared_ptr<CKernelObject> object = std::move(it->second);
    table.objects.erase(it);
    return object;
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace winkernel

using namespace winkernel;

// ---------------------------------------------------------------------------
// Last error

static thread_local DWORD t_lastError = ERROR_SUCCESS;

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

// ---------------------------------------------------------------------------
// Clocks

static ULONGLONG MonotonicNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ULONGLONG(ts.tv_sec) * 1000000000ull + ULONGLONG(ts.tv_nsec);
}

static std::atomic<PFN_TICK_SOURCE> g_tickSource{nullptr};

void SetTickSource(PFN_TICK_SOURCE source)
{
    g_tickSource.store(source);
}

ULONGLONG GetTickCount64()
{
    if (PFN_TICK_SOURCE source = g_tickSource.load())
        return source();
    return MonotonicNanoseconds() / 1000000ull;
}

DWORD GetTickCount()
{
    return DWORD(GetTickCount64());
}

DWORD timeGetTime()
{
    return DWORD(GetTickCount64());
}

// Ten million counts a second, as current Windows reports: large enough for
// microsecond timing, small enough that count * 1000 does not overflow.
static const LONGLONG kPerformanceFrequency = 10000000;

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count)
        return FALSE;
    count->QuadPart = LONGLONG(MonotonicNanoseconds() / 100ull);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = kPerformanceFrequency;
    return TRUE;
}

static void FillSystemTime(SYSTEMTIME* out, bool local)
{
    if (!out)
        return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t seconds = ts.tv_sec;
    struct tm parts;
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    out->wYear = WORD(parts.tm_year + 1900);
    out->wMonth = WORD(parts.tm_mon + 1);
    out->wDayOfWeek = WORD(parts.tm_wday);
    out->wDay = WORD(parts.tm_mday);
    out->wHour = WORD(parts.tm_hour);
    out->wMinute = WORD(parts.tm_min);
    out->wSecond = WORD(parts.tm_sec);
    out->wMilliseconds = WORD(ts.tv_nsec / 1000000);
}

void GetLocalTime(SYSTEMTIME* time)
{
    FillSystemTime(time, true);
}

void GetSystemTime(SYSTEMTIME* time)
{
    FillSystemTime(time, false);
}

// ---------------------------------------------------------------------------
// Threads

namespace {

DWORD OsThreadId()
{
    return DWORD(syscall(SYS_gettid));
}

class CThreadObject : public CKernelObject {
public:
    CThreadObject() : CKernelObject(ObjectKind::Thread) {}
    bool IsWaitable() const override { return true; }
    bool TryAcquire(const WaitContext&, bool& abandoned) override
    {
        abandoned = false;
        return m_ended;
    }

    // All fields below change under WaitLock().
    LPTHREAD_START_ROUTINE m_start = nullptr;
    LPVOID m_parameter = nullptr;
    DWORD m_id = 0;
    bool m_started = false;
    bool m_ended = false;
    // A thread not made by CreateThread (the main thread) cannot be watched.
    bool m_foreign = false;
    DWORD m_exitCode = STILL_ACTIVE;
    DWORD m_suspendCount = 0;
    int m_priority = THREAD_PRIORITY_NORMAL;
    bool m_exitCalled = false;
    DWORD m_exitCallCode = 0;
    bool m_terminate = false;
    DWORD m_terminateCode = 0;
    // A sleeping thread waits on its own, so that every event set does not wake it.
    std::condition_variable m_sleep;
};

// The record of the calling thread when CreateThread made it; kept alive by the
// thread's own reference for as long as it runs.
thread_local CThreadObject* t_self = nullptr;
thread_local std::weak_ptr<CThreadObject> t_selfRecord;
thread_local int t_foreignPriority = THREAD_PRIORITY_NORMAL;

void ApplyPriority(DWORD threadId, int priority)
{
    // Best effort: an unprivileged process may lower its threads but not raise them.
    int nice = 0;
    switch (priority) {
    case -15:
        nice = 19;
        break;
    case THREAD_PRIORITY_LOWEST:
        nice = 10;
        break;
    case THREAD_PRIORITY_BELOW_NORMAL:
        nice = 5;
        break;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        nice = -5;
        break;
    case THREAD_PRIORITY_HIGHEST:
        nice = -10;
        break;
    case THREAD_PRIORITY_TIME_CRITICAL:
        nice = -15;
        break;
    default:
        nice = 0;
        break;
    }
    setpriority(PRIO_PROCESS, id_t(threadId), nice);
}

bool IsValidPriority(int priority)
{
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) || priority == -15 ||
           priority == THREAD_PRIORITY_TIME_CRITICAL;
}

struct CThreadStart {
    std::shared_ptr<CThreadObject> self;
};

// Marks the thread ended however it leaves: return, ExitThread or TerminateThread
// (the last two unwind the stack through here).
struct CThreadFinish {
    CThreadObject* self;
    DWORD returned = 0;
    ~CThreadFinish()
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        self->m_exitCode = self->m_exitCalled ? self->m_exitCallCode : returned;
        self->m_ended = true;
        AbandonMutexesOf(self->m_id);
        WaitChanged().notify_all();
    }
};

void* ThreadMain(void* argument)
{
    std::shared_ptr<CThreadObject> self;
    {
        CThreadStart* start = static_cast<CThreadStart*>(argument);
        self = std::move(start->self);
        delete start;
    }
    t_self = self.get();
    t_selfRecord = self;
    bool run = true;
    {
        std::unique_lock<std::mutex> lock(WaitLock());
        self->m_id = OsThreadId();
        self->m_started = true;
        WaitChanged().notify_all();
        while (self->m_suspendCount > 0 && !self->m_terminate)
            WaitChanged().wait(lock);
        if (self->m_terminate) {
            self->m_exitCalled = true;
            self->m_exitCallCode = self->m_terminateCode;
            run = false;
        }
        if (self->m_priority != THREAD_PRIORITY_NORMAL)
            ApplyPriority(self->m_id, self->m_priority);
    }
    {
        CThreadFinish finish{self.get()};
        if (run)
            finish.returned = self->m_start(self->m_parameter);
    }
    t_self = nullptr;
    return nullptr;
}

std::shared_ptr<CThreadObject> ThreadFromHandle(HANDLE handle)
{
    return LookupHandleAs<CThreadObject>(handle, ObjectKind::Thread);
}

}  // namespace

void winkernel::ExitIfTerminated()
{
    if (!t_self)
        return;
    DWORD code;
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        if (!t_self->m_terminate)
            return;
        code = t_self->m_terminateCode;
    }
    ExitThread(code);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto self = std::make_shared<CThreadObject>();
    self->m_start = start;
    self->m_parameter = parameter;
    self->m_suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) {
        size_t size = std::max<size_t>(stackSize, size_t(PTHREAD_STACK_MIN));
        long page = sysconf(_SC_PAGESIZE);
        if (page > 0)
            size = (size + size_t(page) - 1) / size_t(page) * size_t(page);
        pthread_attr_setstacksize(&attributes, size);
    }
    CThreadStart* startRecord = new CThreadStart{self};
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, ThreadMain, startRecord);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete startRecord;
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(error));
        return nullptr;
    }
    {
        // The id is the system's thread id, known once the thread runs.
        std::unique_lock<std::mutex> lock(WaitLock());
        WaitChanged().wait(lock, [&] { return self->m_started; });
    }
    if (threadId)
        *threadId = self->m_id;
    return AddHandle(self);
}

DWORD ResumeThread(HANDLE thread)
{
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return DWORD(-1);
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    DWORD previous = self->m_suspendCount;
    if (previous > 0) {
        --self->m_suspendCount;
        WaitChanged().notify_all();
    }
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (thread == WINKERNEL_CURRENT_THREAD) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    *exitCode = self->m_ended ? self->m_exitCode : DWORD(STILL_ACTIVE);
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (!IsValidPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (thread == WINKERNEL_CURRENT_THREAD) {
        if (t_self) {
            std::lock_guard<std::mutex> guard(WaitLock());
            t_self->m_priority = priority;
        } else {
            t_foreignPriority = priority;
        }
        ApplyPriority(OsThreadId(), priority);
        return TRUE;
    }
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    self->m_priority = priority;
    if (self->m_started && !self->m_ended && !self->m_foreign)
        ApplyPriority(self->m_id, priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    const int kErrorReturn = 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
    if (thread == WINKERNEL_CURRENT_THREAD) {
        if (!t_self)
            return t_foreignPriority;
        std::lock_guard<std::mutex> guard(WaitLock());
        return t_self->m_priority;
    }
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return kErrorReturn;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    return self->m_priority;
}

HANDLE GetCurrentThread()
{
    return WINKERNEL_CURRENT_THREAD;
}

DWORD GetCurrentThreadId()
{
    return OsThreadId();
}

DWORD GetThreadId(HANDLE thread)
{
    if (thread == WINKERNEL_CURRENT_THREAD)
        return OsThreadId();
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    return self->m_id;
}

void ExitThread(DWORD exitCode)
{
    if (t_self) {
        std::lock_guard<std::mutex> guard(WaitLock());
        t_self->m_exitCalled = true;
        t_self->m_exitCallCode = exitCode;
    }
    // Unwinds the stack (destructors run) down to the thread's start.
    pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode)
{
    if (thread == WINKERNEL_CURRENT_THREAD)
        ExitThread(exitCode);
    std::shared_ptr<CThreadObject> self = ThreadFromHandle(thread);
    if (!self) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (self.get() == t_self)
        ExitThread(exitCode);
    std::unique_lock<std::mutex> lock(WaitLock());
    if (self->m_ended || self->m_foreign) {
        if (self->m_foreign) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return TRUE;
    }
    self->m_terminate = true;
    self->m_terminateCode = exitCode;
    WaitChanged().notify_all();
    self->m_sleep.notify_all();
    WaitChanged().wait_for(lock, std::chrono::seconds(2), [&] { return self->m_ended; });
    return TRUE;
}

// ---------------------------------------------------------------------------
// Waiting

namespace {

unsigned long long g_waitSerial = 0;  // under WaitLock()

// The caller's own pseudo handles can be waited on and never become signalled.
class CNeverSignalled : public CKernelObject {
public:
    CNeverSignalled() : CKernelObject(ObjectKind::Event) {}
    bool IsWaitable() const override { return true; }
};

bool AttemptWait(const std::vector<std::shared_ptr<CKernelObject>>& objects, bool waitAll, const WaitContext& wait,
                 DWORD& result)
{
    if (!waitAll) {
        for (size_t i = 0; i < objects.size(); ++i) {
            bool abandoned = false;
            if (objects[i]->TryAcquire(wait, abandoned)) {
                result = DWORD((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
                return true;
            }
        }
        return false;
    }
    size_t acquired = 0;
    long firstAbandoned = -1;
    for (; acquired < objects.size(); ++acquired) {
        bool abandoned = false;
        if (!objects[acquired]->TryAcquire(wait, abandoned))
            break;
        if (abandoned && firstAbandoned < 0)
            firstAbandoned = long(acquired);
    }
    if (acquired == objects.size()) {
        result = firstAbandoned >= 0 ? DWORD(WAIT_ABANDONED_0 + firstAbandoned) : DWORD(WAIT_OBJECT_0);
        return true;
    }
    while (acquired-- > 0)
        objects[acquired]->UndoAcquire(wait);
    return false;
}

DWORD WaitOnObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Never destroyed, like the lock: waits may run while the process exits.
    static const auto* s_never = new std::shared_ptr<CKernelObject>(std::make_shared<CNeverSignalled>());
    std::vector<std::shared_ptr<CKernelObject>> objects;
    objects.reserve(count);
    bool poll = false;
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<CKernelObject> object;
        if (handles[i] == WINKERNEL_CURRENT_THREAD || handles[i] == WINKERNEL_CURRENT_PROCESS)
            object = *s_never;
        else
            object = LookupHandle(handles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        poll = poll || object->NeedsPolling();
        objects.push_back(std::move(object));
    }
    if (waitAll) {
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i] == objects[j]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
    }

    using Clock = std::chrono::steady_clock;
    const bool forever = milliseconds == INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    // Another process's mutex changes without a notification here.
    const auto pollStep = std::chrono::milliseconds(10);

    DWORD result = WAIT_TIMEOUT;
    bool terminated = false;
    DWORD terminateCode = 0;
    {
        std::unique_lock<std::mutex> lock(WaitLock());
        WaitContext wait{OsThreadId(), ++g_waitSerial};
        for (auto& object : objects)
            object->CountWaiter(+1);
        for (;;) {
            if (t_self && t_self->m_terminate) {
                terminated = true;
                terminateCode = t_self->m_terminateCode;
                break;
            }
            if (AttemptWait(objects, waitAll, wait, result))
                break;
            Clock::time_point now = Clock::now();
            if (!forever && now >= deadline) {
                result = WAIT_TIMEOUT;
                break;
            }
            if (poll) {
                Clock::time_point until = now + pollStep;
                if (!forever && deadline < until)
                    until = deadline;
                WaitChanged().wait_until(lock, until);
            } else if (forever) {
                WaitChanged().wait(lock);
            } else {
                WaitChanged().wait_until(lock, deadline);
            }
        }
        for (auto& object : objects)
            object->CountWaiter(-1);
    }
    objects.clear();
    if (terminated)
        ExitThread(terminateCode);
    return result;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitOnObjects(1, &handle, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    return WaitOnObjects(count, handles, waitAll != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        ExitIfTerminated();
        sched_yield();
        return;
    }
    if (t_self) {
        // Interruptible, so that TerminateThread reaches a sleeping thread.
        using Clock = std::chrono::steady_clock;
        const bool forever = milliseconds == INFINITE;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
        {
            std::unique_lock<std::mutex> lock(WaitLock());
            while (!t_self->m_terminate) {
                if (forever)
                    t_self->m_sleep.wait(lock);
                else if (t_self->m_sleep.wait_until(lock, deadline) == std::cv_status::timeout)
                    break;
            }
        }
        ExitIfTerminated();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            pause();
    }
    timespec request{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
}

BOOL CloseHandle(HANDLE handle)
{
    if (handle == WINKERNEL_CURRENT_PROCESS || handle == WINKERNEL_CURRENT_THREAD)
        return TRUE;
    std::shared_ptr<CKernelObject> object = RemoveHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The object itself goes when its last handle (or its running thread) lets go.
    return TRUE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD,
                     BOOL, DWORD options)
{
    const DWORD kCloseSource = 0x00000001;
    auto isSelf = [](HANDLE process) {
        return process == WINKERNEL_CURRENT_PROCESS;
    };
    if (!isSelf(sourceProcess) || !isSelf(targetProcess) || !target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<CKernelObject> object;
    if (source == WINKERNEL_CURRENT_THREAD) {
        // A real handle on the calling thread.
        object = t_selfRecord.lock();
        if (!object) {
            auto record = std::make_shared<CThreadObject>();
            record->m_id = OsThreadId();
            record->m_started = true;
            record->m_foreign = true;
            object = record;
        }
    } else {
        object = LookupHandle(source);
    }
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *target = AddHandle(object);
    if (options & kCloseSource)
        CloseHandle(source);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Events

namespace {

class CEventObject : public CKernelObject {
public:
    CEventObject(bool manual, bool signalled)
        : CKernelObject(ObjectKind::Event), m_manual(manual), m_signalled(signalled)
    {
    }
    bool IsWaitable() const override { return true; }
    bool TryAcquire(const WaitContext& wait, bool& abandoned) override
    {
        abandoned = false;
        if (m_signalled) {
            if (!m_manual)
                m_signalled = false;
            m_tookPulse = false;
            return true;
        }
        // A pulse releases the waits that had begun before it.
        if (m_pulseSerial != 0 && wait.serial <= m_pulseSerial) {
            if (m_manual)
                return true;
            if (m_pulseToken) {
                m_pulseToken = false;
                m_tookPulse = true;
                return true;
            }
        }
        return false;
    }
    void UndoAcquire(const WaitContext&) override
    {
        if (m_manual)
            return;
        if (m_tookPulse)
            m_pulseToken = true;
        else
            m_signalled = true;
    }
    void CountWaiter(int delta) override
    {
        m_waiters += delta;
        if (m_waiters == 0) {
            m_pulseSerial = 0;
            m_pulseToken = false;
        }
    }

    // Under WaitLock().
    bool m_manual;
    bool m_signalled;
    int m_waiters = 0;
    unsigned long long m_pulseSerial = 0;
    bool m_pulseToken = false;
    bool m_tookPulse = false;
};

struct CNamedEvents {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<CEventObject>> byName;
};

CNamedEvents& NamedEvents()
{
    static CNamedEvents* s_events = new CNamedEvents;
    return *s_events;
}

std::shared_ptr<CEventObject> EventFromHandle(HANDLE handle)
{
    std::shared_ptr<CKernelObject> object = LookupHandle(handle);
    if (!object || object->Kind() != ObjectKind::Event)
        return nullptr;
    return std::static_pointer_cast<CEventObject>(object);
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (name && *name) {
        CNamedEvents& events = NamedEvents();
        std::lock_guard<std::mutex> guard(events.lock);
        std::shared_ptr<CEventObject> existing = events.byName[name].lock();
        if (existing) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return AddHandle(existing);
        }
        auto event = std::make_shared<CEventObject>(manualReset != FALSE, initialState != FALSE);
        events.byName[name] = event;
        SetLastError(ERROR_SUCCESS);
        return AddHandle(event);
    }
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::make_shared<CEventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    std::shared_ptr<CEventObject> object = EventFromHandle(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    object->m_signalled = true;
    WaitChanged().notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    std::shared_ptr<CEventObject> object = EventFromHandle(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    object->m_signalled = false;
    return TRUE;
}

BOOL PulseEvent(HANDLE event)
{
    std::shared_ptr<CEventObject> object = EventFromHandle(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    object->m_signalled = false;
    if (object->m_waiters > 0) {
        object->m_pulseSerial = g_waitSerial;
        object->m_pulseToken = true;
        WaitChanged().notify_all();
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Critical sections

namespace {

std::recursive_mutex* SectionLock(LPCRITICAL_SECTION section)
{
    // A section that was zeroed instead of initialised still works.
    auto* slot = reinterpret_cast<std::recursive_mutex**>(&section->impl);
    std::recursive_mutex* current = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (current)
        return current;
    auto* fresh = new std::recursive_mutex;
    std::recursive_mutex* expected = nullptr;
    if (__atomic_compare_exchange_n(slot, &expected, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return fresh;
    delete fresh;
    return expected;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    if (section)
        section->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    if (!section)
        return;
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    SectionLock(section)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return SectionLock(section)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    SectionLock(section)->unlock();
}

// ---------------------------------------------------------------------------
// Interlocked operations

LONG InterlockedIncrement(LONG volatile* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(LONG volatile* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand)
{
    LONG expected = comparand;
    __atomic_compare_exchange_n(target, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}

LONG InterlockedExchangeAdd(LONG volatile* target, LONG value)
{
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

// ---------------------------------------------------------------------------
// Process

DWORD GetCurrentProcessId()
{
    return DWORD(getpid());
}

HANDLE GetCurrentProcess()
{
    return WINKERNEL_CURRENT_PROCESS;
}

void ExitProcess(UINT exitCode)
{
    std::exit(int(exitCode));
}

// Windows looks variables up without regard to case; the exact name wins here.
static const char* FindEnvironmentValue(const char* name)
{
    if (const char* exact = getenv(name))
        return exact;
    size_t length = strlen(name);
    for (char** entry = environ; entry && *entry; ++entry)
        if (strncasecmp(*entry, name, length) == 0 && (*entry)[length] == '=')
            return *entry + length + 1;
    return nullptr;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* value = FindEnvironmentValue(name);
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    size_t length = strlen(value);
    if (!buffer || size <= length)
        return DWORD(length + 1);
    memcpy(buffer, value, length + 1);
    return DWORD(length);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value)
{
    if (!name || !*name || strchr(name, '=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int result = value ? setenv(name, value, 1) : unsetenv(name);
    if (result != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
