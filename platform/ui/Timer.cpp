#include "platform/ui/Timer.h"

#include <algorithm>

#include "platform/ui/Core.h"
#include "platform/win/Kernel.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L

namespace ui {

namespace {

UINT_PTR g_nextThreadTimerId = 0x7F00;

Queue* QueueFor(HWND hwnd, bool create)
{
    if (!hwnd) {
        QueueRef queue = create ? CurrentQueue() : CurrentQueueIfAny();
        return queue.get();
    }
    Window* window = Find(hwnd);
    return window ? window->queue.get() : nullptr;
}

}  // namespace

bool TakeDueTimer(Queue& queue, MSG* message, HWND filter, UINT first, UINT last, bool remove)
{
    if (!InRange(WM_TIMER, first, last))
        return false;
    const ULONGLONG now = Now();
    WindowTimer* due = nullptr;
    for (WindowTimer& timer : queue.timers)
        if (timer.due <= now && MatchesWindow(timer.window, filter) && (!due || timer.due < due->due))
            due = &timer;
    if (!due)
        return false;
    *message = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), DWORD(now), S().cursorPos};
    if (remove) {
        // However many periods went by, one message; the next at the next period boundary.
        const ULONGLONG periods = (now - due->due) / due->elapse + 1;
        due->due += periods * due->elapse;
    }
    return true;
}

ULONGLONG NextTimerDue(const Queue& queue)
{
    ULONGLONG next = ~0ull;
    for (const WindowTimer& timer : queue.timers)
        next = std::min(next, timer.due);
    return next;
}

bool IsLiveTimerProc(HWND window, UINT_PTR id, TIMERPROC proc)
{
    Queue* queue = QueueFor(window, false);
    if (!queue)
        return false;
    for (const WindowTimer& timer : queue->timers)
        if (timer.window == window && timer.id == id && timer.proc == proc)
            return true;
    return false;
}

void KillWindowTimers(Queue& queue, HWND window)
{
    auto& timers = queue.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const WindowTimer& t) { return t.window == window; }),
                 timers.end());
}

}  // namespace ui

using namespace ui;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    Guard lock(Mutex());
    if (hwnd) {
        Window* window = Find(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!IsOwnThread(window)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    Queue* queue = QueueFor(hwnd, true);
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    auto& timers = queue->timers;
    auto existing = std::find_if(timers.begin(), timers.end(),
                                 [&](const WindowTimer& t) { return t.window == hwnd && t.id == id; });
    // A thread timer keeps its id only when it names one of the thread's timers.
    if (!hwnd && existing == timers.end()) {
        do {
            id = g_nextThreadTimerId++;
        } while (std::any_of(timers.begin(), timers.end(),
                             [&](const WindowTimer& t) { return !t.window && t.id == id; }));
    }
    WindowTimer timer{hwnd, id, elapse, Now() + elapse, procedure};
    if (existing != timers.end())
        *existing = timer;
    else
        timers.push_back(timer);
    queue->wake.notify_all();
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    Guard lock(Mutex());
    Queue* queue = QueueFor(hwnd, false);
    if (!queue)
        return FALSE;
    auto& timers = queue->timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const WindowTimer& t) { return t.window == hwnd && t.id == id; });
    if (found == timers.end())
        return FALSE;
    timers.erase(found);
    return TRUE;
}
