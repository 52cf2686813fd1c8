#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/win/Kernel.h"

namespace {

// Closes a handle at the end of a scope.
struct CHandle {
    HANDLE h;
    explicit CHandle(HANDLE handle) : h(handle) {}
    ~CHandle()
    {
        if (h)
            CloseHandle(h);
    }
    operator HANDLE() const { return h; }
};

DWORD WINAPI SetEventAfterDelay(LPVOID parameter)
{
    Sleep(30);
    SetEvent(static_cast<HANDLE>(parameter));
    return 7;
}

DWORD WINAPI WaitForEventThenReturn(LPVOID parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 42;
}

DWORD WINAPI ExitThreadEarly(LPVOID)
{
    ExitThread(13);
    return 0;
}

struct CUnwindProbe {
    std::atomic<bool>* flag;
    ~CUnwindProbe() { flag->store(true); }
};

struct CTerminateTarget {
    HANDLE neverSet;
    std::atomic<bool> unwound{false};
};

DWORD WINAPI WaitForeverWithProbe(LPVOID parameter)
{
    auto* target = static_cast<CTerminateTarget*>(parameter);
    CUnwindProbe probe{&target->unwound};
    WaitForSingleObject(target->neverSet, INFINITE);
    return 1;
}

DWORD WINAPI SleepForever(LPVOID)
{
    Sleep(INFINITE);
    return 1;
}

DWORD WINAPI OwnMutexAndLeave(LPVOID parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 0;
}

struct CSectionProbe {
    CRITICAL_SECTION* section;
    BOOL entered;
};

DWORD WINAPI TryEnterFromOtherThread(LPVOID parameter)
{
    auto* probe = static_cast<CSectionProbe*>(parameter);
    probe->entered = TryEnterCriticalSection(probe->section);
    if (probe->entered)
        LeaveCriticalSection(probe->section);
    return 0;
}

}  // namespace

TEST(Kernel, ManualResetEventStaysSignalledUntilReset)
{
    CHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_NE(event.h, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
    ASSERT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
}

TEST(Kernel, AutoResetEventReleasesOneWait)
{
    CHandle event(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
    SetEvent(event);
    SetEvent(event);  // setting twice still releases one wait
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
}

TEST(Kernel, PulseWithoutWaitersLeavesEventOff)
{
    CHandle manual(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    PulseEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_TIMEOUT));
}

TEST(Kernel, TimedWaitLastsAtLeastItsTimeOut)
{
    CHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ULONGLONG start = GetTickCount64();
    EXPECT_EQ(WaitForSingleObject(event, 40), DWORD(WAIT_TIMEOUT));
    EXPECT_GE(GetTickCount64() - start, 40u);
}

TEST(Kernel, WaitAnyGivesTheFirstSignalledIndex)
{
    CHandle a(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CHandle b(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CHandle c(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE all[] = {a, b, c};
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), DWORD(WAIT_TIMEOUT));
    SetEvent(c);
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), DWORD(WAIT_OBJECT_0 + 2));
    SetEvent(b);
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), DWORD(WAIT_OBJECT_0 + 1));
}

TEST(Kernel, WaitAllTakesNothingUntilEveryObjectIsSignalled)
{
    CHandle autoReset(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    CHandle manual(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE both[] = {autoReset, manual};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), DWORD(WAIT_TIMEOUT));
    // The failed wait-all did not consume the auto-reset event.
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), DWORD(WAIT_OBJECT_0));
    SetEvent(autoReset);
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
}

TEST(Kernel, WaitRejectsBadArguments)
{
    CHandle event(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    HANDLE twice[] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), DWORD(WAIT_FAILED));
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), DWORD(WAIT_FAILED));
    HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    EXPECT_EQ(WaitForSingleObject(closed, 0), DWORD(WAIT_FAILED));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(closed));
}

TEST(Kernel, WaitWakesWhenAnotherThreadSignals)
{
    CHandle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    DWORD id = 0;
    CHandle thread(CreateThread(nullptr, 0, SetEventAfterDelay, event.h, 0, &id));
    ASSERT_NE(thread.h, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
}

TEST(Kernel, ThreadIsStillActiveUntilItReturns)
{
    CHandle go(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CHandle thread(CreateThread(nullptr, 0, WaitForEventThenReturn, go.h, 0, nullptr));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 10), DWORD(WAIT_TIMEOUT));
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
}

TEST(Kernel, SuspendedThreadStartsOnResume)
{
    CHandle go(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    CHandle thread(CreateThread(nullptr, 0, WaitForEventThenReturn, go.h, CREATE_SUSPENDED, nullptr));
    EXPECT_EQ(WaitForSingleObject(thread, 20), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(ResumeThread(thread), 0u);
}

TEST(Kernel, ExitThreadSetsTheExitCode)
{
    CHandle thread(CreateThread(nullptr, 0, ExitThreadEarly, nullptr, 0, nullptr));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 13u);
}

TEST(Kernel, TerminateThreadEndsAWaitingThreadAndUnwindsIt)
{
    CTerminateTarget target;
    CHandle never(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    target.neverSet = never;
    CHandle thread(CreateThread(nullptr, 0, WaitForeverWithProbe, &target, 0, nullptr));
    Sleep(20);
    EXPECT_TRUE(TerminateThread(thread, 5));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 5u);
    EXPECT_TRUE(target.unwound.load());
}

TEST(Kernel, TerminateThreadReachesASleepingThread)
{
    CHandle thread(CreateThread(nullptr, 0, SleepForever, nullptr, 0, nullptr));
    Sleep(10);
    EXPECT_TRUE(TerminateThread(thread, 0));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u);
}

TEST(Kernel, ThreadPriorityIsRemembered)
{
    CHandle go(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CHandle thread(CreateThread(nullptr, 0, WaitForEventThenReturn, go.h, 0, nullptr));
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_FALSE(SetThreadPriority(thread, 7));
    SetEvent(go);
    WaitForSingleObject(thread, INFINITE);
}

TEST(Kernel, CriticalSectionIsRecursiveAndExclusive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));  // same thread again
    CSectionProbe probe{&section, TRUE};
    CHandle thread(CreateThread(nullptr, 0, TryEnterFromOtherThread, &probe, 0, nullptr));
    WaitForSingleObject(thread, INFINITE);
    EXPECT_FALSE(probe.entered);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    CHandle again(CreateThread(nullptr, 0, TryEnterFromOtherThread, &probe, 0, nullptr));
    WaitForSingleObject(again, INFINITE);
    EXPECT_TRUE(probe.entered);
    DeleteCriticalSection(&section);
}

TEST(Kernel, MutexIsOwnedRecursivelyByOneThread)
{
    CHandle mutex(CreateMutexA(nullptr, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), DWORD(WAIT_OBJECT_0));  // count 2
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));
}

TEST(Kernel, MutexOfAnEndedThreadIsAbandoned)
{
    CHandle mutex(CreateMutexA(nullptr, FALSE, nullptr));
    CHandle thread(CreateThread(nullptr, 0, OwnMutexAndLeave, mutex.h, 0, nullptr));
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), DWORD(WAIT_ABANDONED_0));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), DWORD(WAIT_OBJECT_0));
    ReleaseMutex(mutex);
}

TEST(Kernel, NamedEventIsSharedInsideTheProcess)
{
    std::string name = "tovi-test-event-" + std::to_string(GetCurrentProcessId());
    CHandle first(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    CHandle second(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), DWORD(WAIT_OBJECT_0));
}

TEST(Kernel, ClocksMoveForwardAndSleepLastsAtLeastItsTime)
{
    DWORD tick = GetTickCount();
    DWORD mm = timeGetTime();
    LARGE_INTEGER frequency, before, after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    QueryPerformanceCounter(&before);
    Sleep(25);
    QueryPerformanceCounter(&after);
    EXPECT_GE(GetTickCount() - tick, 25u);
    EXPECT_GE(timeGetTime() - mm, 25u);
    EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 25);
}

namespace {
ULONGLONG FixedClock()
{
    return 0x100000005ull;
}
}  // namespace

TEST(Kernel, TickSourceStandsForTheClock)
{
    SetTickSource(FixedClock);
    EXPECT_EQ(GetTickCount64(), 0x100000005ull);
    EXPECT_EQ(GetTickCount(), 5u);  // wraps at 2^32
    EXPECT_EQ(timeGetTime(), 5u);
    SetTickSource(nullptr);
    EXPECT_NE(GetTickCount64(), 0x100000005ull);
}

TEST(Kernel, LocalTimeHasPlausibleFields)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
    EXPECT_LE(now.wDayOfWeek, 6);
    EXPECT_LE(now.wMilliseconds, 999);
}

TEST(Kernel, InterlockedOperationsReturnWindowsValues)
{
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);  // no swap
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 4), 1);
    EXPECT_EQ(value, 5);
}

TEST(Kernel, EnvironmentNamesIgnoreCaseAndSizesFollowWindows)
{
    ASSERT_TRUE(SetEnvironmentVariableA("TOVI_TEST_VALUE", "abc"));
    char buffer[8];
    EXPECT_EQ(GetEnvironmentVariableA("tovi_test_value", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetEnvironmentVariableA("TOVI_TEST_VALUE", buffer, 3), 4u);  // size needed
    ASSERT_TRUE(SetEnvironmentVariableA("TOVI_TEST_VALUE", nullptr));
    EXPECT_EQ(GetEnvironmentVariableA("TOVI_TEST_VALUE", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
}
