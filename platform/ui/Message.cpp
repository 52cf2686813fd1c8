#include "platform/ui/Message.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/ui/Core.h"
#include "platform/ui/Hooks.h"
#include "platform/ui/Input.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L

namespace ui {

std::mutex& Mutex()
{
    // Never destroyed: threads may still use the layer while the process exits.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

State& S()
{
    static State* state = new State;
    return *state;
}

namespace {

// The queue dies with its thread: senders waiting on it get 0 and its windows go away.
struct QueueHolder {
    QueueRef queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        Guard lock(Mutex());
        queue->alive = false;
        for (auto& sent : queue->incoming) {
            sent->done = true;
            sent->result = 0;
            if (sent->sender)
                sent->sender->wake.notify_all();
        }
        queue->incoming.clear();
        queue->posted.clear();
        queue->timers.clear();
        ForgetQueueWindows(*queue);
        auto& queues = S().queues;
        queues.erase(std::remove_if(queues.begin(), queues.end(),
                                    [&](const std::weak_ptr<Queue>& q) {
                                        auto live = q.lock();
                                        return !live || live == queue;
                                    }),
                     queues.end());
    }
};
thread_local QueueHolder t_queue;
// The calling thread's wait hook: a copy, so that the caller's record need not outlive it.
thread_local MESSAGEWAITHOOK t_waitHookRecord{};
thread_local const MESSAGEWAITHOOK* t_waitHook = nullptr;

bool Retrieve(Queue& queue, Guard& lock, MSG* message, HWND filter, UINT first, UINT last, UINT flags)
{
    const bool remove = (flags & PM_REMOVE) != 0;
    HandleIncoming(queue, lock);

    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (MatchesWindow(it->hwnd, filter) && InRange(it->message, first, last)) {
            *message = *it;
            if (remove)
                queue.posted.erase(it);
            return true;
        }
    }

    // The quit message waits for the posted messages, whatever the range asked for.
    if (queue.quit && (!filter || filter == reinterpret_cast<HWND>(-1))) {
        *message = MSG{nullptr, WM_QUIT, WPARAM(queue.quitCode), 0, DWORD(Now()), S().cursorPos};
        if (remove)
            queue.quit = false;
        return true;
    }

    if (TakeInput(queue, lock, message, filter, first, last, remove))
        return true;

    if (InRange(WM_PAINT, first, last)) {
        if (Window* window = FindWindowToPaint(queue, filter)) {
            *message = MSG{window->handle, WM_PAINT, 0, 0, DWORD(Now()), S().cursorPos};
            return true;
        }
    }

    return TakeDueTimer(queue, message, filter, first, last, remove);
}

// The one place where a thread of this layer blocks for messages. It returns when someone
// wakes the queue (a post, a send, an answer, input, a clock move), when a window timer falls
// due (unless the caller waits for an answer only) or at the deadline (the layer's clock);
// callers look again and wait once more when they must.
void WaitForWork(Queue& queue, Guard& lock, ULONGLONG deadline = kNoDeadline, bool timers = true)
{
    const ULONGLONG until = std::min(timers ? NextTimerDue(queue) : kNoDeadline, deadline);
    if (const MESSAGEWAITHOOK* hook = t_waitHook) {
        // Another event loop runs while the thread waits; 'wake' ends its turn.
        DWORD milliseconds = INFINITE;
        if (!UsesHeadlessClock() && until != kNoDeadline) {
            const ULONGLONG now = Now();
            milliseconds = until > now ? DWORD(std::min<ULONGLONG>(until - now, 0x7FFFFFFF)) : 0;
        }
        lock.unlock();
        hook->wait(hook->context, milliseconds);
        lock.lock();
        return;
    }
    if (UsesHeadlessClock() || until == kNoDeadline) {
        // The headless clock only moves when a test moves it, and that wakes every queue.
        queue.wake.wait(lock);
        return;
    }
    const ULONGLONG now = Now();
    if (until > now)
        queue.wake.wait_for(lock, std::chrono::milliseconds(until - now));
}

// Waits until a message can be retrieved (true) or the deadline passes (false).
bool WaitForMessageUntil(Queue& queue, Guard& lock, ULONGLONG deadline)
{
    bool waited = false;
    for (;;) {
        MSG message;
        if (Retrieve(queue, lock, &message, nullptr, 0, 0, PM_NOREMOVE))
            return true;
        if (deadline != kNoDeadline && Now() >= deadline) {
            // A wait that is over at once (a poll) still gives the other event loop one turn
            // that does not block, so that it goes on while the thread polls.
            const MESSAGEWAITHOOK* hook = t_waitHook;
            if (waited || !hook)
                return false;
            lock.unlock();
            hook->wait(hook->context, 0);
            lock.lock();
            return Retrieve(queue, lock, &message, nullptr, 0, 0, PM_NOREMOVE);
        }
        WaitForWork(queue, lock, deadline);
        waited = true;
    }
}

}  // namespace

std::atomic<WINDOWCHANGEHOOK> g_changeHook{nullptr};

void WindowChanged(HWND window)
{
    if (WINDOWCHANGEHOOK hook = g_changeHook.load())
        if (window)
            hook(window);
}

QueueRef CurrentQueueIfAny()
{
    return t_queue.queue;
}

QueueRef CurrentQueue()
{
    if (!t_queue.queue) {
        auto queue = std::make_shared<Queue>();
        queue->thread = std::this_thread::get_id();
        queue->threadId = GetCurrentThreadId();
        t_queue.queue = queue;
        S().queues.push_back(queue);
    }
    return t_queue.queue;
}

void WakeQueue(Queue& queue)
{
    queue.wake.notify_all();
}

void WakeAll()
{
    for (auto& weak : S().queues)
        if (auto queue = weak.lock())
            queue->wake.notify_all();
}

bool HandleIncoming(Queue& queue, Guard& lock)
{
    bool handled = false;
    while (!queue.incoming.empty()) {
        std::shared_ptr<SentMessage> sent = queue.incoming.front();
        queue.incoming.pop_front();
        lock.unlock();
        const LRESULT result = CallProc(sent->target, sent->message, sent->wParam, sent->lParam);
        lock.lock();
        sent->result = result;
        sent->done = true;
        if (sent->sender)
            sent->sender->wake.notify_all();
        handled = true;
    }
    return handled;
}

LRESULT CallProc(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc;
    {
        Guard lock(Mutex());
        if (!window || window->dead)
            return 0;
        proc = window->proc;
    }
    if (!proc)
        return DefWindowProcA(window->handle, message, wParam, lParam);
    return proc(window->handle, message, wParam, lParam);
}

LRESULT Send(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Guard lock(Mutex());
    if (!window || window->dead)
        return 0;
    QueueRef target = window->queue;
    if (target->thread == std::this_thread::get_id()) {
        lock.unlock();
        return CallProc(window, message, wParam, lParam);
    }
    if (!target->alive)
        return 0;
    QueueRef self = CurrentQueue();
    auto sent = std::make_shared<SentMessage>();
    sent->target = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    target->incoming.push_back(sent);
    target->wake.notify_all();
    // While waiting, answer what others send to this thread, so two threads sending to
    // each other do not lock up.
    while (!sent->done) {
        if (HandleIncoming(*self, lock))
            continue;
        WaitForWork(*self, lock, kNoDeadline, false);
    }
    return sent->result;
}

void WaitForMessageOr(const std::function<bool()>& stop)
{
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    for (;;) {
        if (stop())
            return;
        MSG message;
        if (Retrieve(*queue, lock, &message, nullptr, 0, 0, PM_NOREMOVE))
            return;
        WaitForWork(*queue, lock);
    }
}

void PurgeWindowMessages(Queue& queue, HWND window)
{
    auto& posted = queue.posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
                 posted.end());
    for (auto it = queue.incoming.begin(); it != queue.incoming.end();) {
        if ((*it)->target && (*it)->target->handle == window) {
            (*it)->done = true;
            (*it)->result = 0;
            if ((*it)->sender)
                (*it)->sender->wake.notify_all();
            it = queue.incoming.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ui

using namespace ui;

void SetWindowChangeHook(WINDOWCHANGEHOOK hook)
{
    g_changeHook = hook;
}

void SetMessageWaitHook(const MESSAGEWAITHOOK* hook)
{
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    if (hook) {
        t_waitHookRecord = *hook;
        t_waitHook = &t_waitHookRecord;
        queue->wake.hookWake = t_waitHookRecord.wake;
        queue->wake.hookContext = t_waitHookRecord.context;
    } else {
        t_waitHook = nullptr;
        queue->wake.hookWake = nullptr;
        queue->wake.hookContext = nullptr;
    }
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Guard lock(Mutex());
    QueueRef queue;
    if (!hwnd) {
        queue = CurrentQueue();
    } else {
        Window* window = Find(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue = window->queue;
    }
    if (!queue->alive)
        return FALSE;
    queue->posted.push_back(MSG{hwnd, message, wParam, lParam, DWORD(Now()), S().cursorPos});
    queue->wake.notify_all();
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    Guard lock(Mutex());
    QueueRef queue = threadId == GetCurrentThreadId() ? CurrentQueue() : nullptr;
    for (auto it = S().queues.begin(); !queue && it != S().queues.end(); ++it) {
        QueueRef candidate = it->lock();
        if (candidate && candidate->alive && candidate->threadId == threadId)
            queue = candidate;
    }
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->posted.push_back(MSG{nullptr, message, wParam, lParam, DWORD(Now()), S().cursorPos});
    queue->wake.notify_all();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    queue->quit = true;
    queue->quitCode = exitCode;
    queue->wake.notify_all();
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRef window;
    {
        Guard lock(Mutex());
        Window* found = Find(hwnd);
        if (!found) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        window = Ref(found);
    }
    return Send(window, message, wParam, lParam);
}

BOOL GetMessageA(LPMSG message, HWND hwnd, UINT first, UINT last)
{
    if (!message)
        return -1;
    Guard lock(Mutex());
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    QueueRef queue = CurrentQueue();
    for (;;) {
        if (Retrieve(*queue, lock, message, hwnd, first, last, PM_REMOVE))
            return message->message != WM_QUIT;
        WaitForWork(*queue, lock);
    }
}

BOOL PeekMessageA(LPMSG message, HWND hwnd, UINT first, UINT last, UINT removeFlags)
{
    if (!message)
        return FALSE;
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    return Retrieve(*queue, lock, message, hwnd, first, last, removeFlags) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message)
        return FALSE;
    const UINT m = message->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return FALSE;
    if (m != WM_KEYDOWN)
        return TRUE;
    bool control;
    {
        Guard lock(Mutex());
        control = S().keyDown[VK_CONTROL] != 0;
    }
    int character = 0;
    switch (message->wParam) {
    case VK_BACK: character = 8; break;
    case VK_TAB: character = 9; break;
    case VK_RETURN: character = 13; break;
    case VK_ESCAPE: character = 27; break;
    default:
        if (message->wParam >= 'A' && message->wParam <= 'Z' && control)
            character = int(message->wParam - 'A' + 1);
        break;
    }
    if (character)
        PostMessageA(message->hwnd, WM_CHAR, WPARAM(character), message->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    if (message->message == WM_TIMER && message->lParam) {
        // Only a procedure of a live timer is called: a forged lParam calls nothing.
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(message->lParam);
        {
            Guard lock(Mutex());
            if (!IsLiveTimerProc(message->hwnd, message->wParam, proc))
                return 0;
        }
        proc(message->hwnd, WM_TIMER, message->wParam, DWORD(Now()));
        return 0;
    }
    if (!message->hwnd)
        return 0;
    WindowRef window;
    {
        Guard lock(Mutex());
        Window* found = Find(message->hwnd);
        if (!found || !IsOwnThread(found))
            return 0;
        window = Ref(found);
    }
    return CallProc(window, message->message, message->wParam, message->lParam);
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    std::string key;
    for (const char* p = name; *p; ++p)
        key += char(Cp1252ToLower(static_cast<unsigned char>(*p)));
    // The number comes from the name itself, so every program that registers a name gets the
    // same number; a clash inside this process moves on to the next free one.
    static std::map<std::string, UINT>* byName = new std::map<std::string, UINT>;
    static std::map<UINT, std::string>* byNumber = new std::map<UINT, std::string>;
    Guard lock(Mutex());
    auto found = byName->find(key);
    if (found != byName->end())
        return found->second;
    DWORD hash = 2166136261u;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 16777619u;
    }
    UINT number = 0xC000 + (hash % 0x4000);
    while (byNumber->count(number))
        number = number == 0xFFFF ? 0xC000 : number + 1;
    (*byName)[key] = number;
    (*byNumber)[number] = key;
    return number;
}

BOOL WaitMessage()
{
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    WaitForMessageUntil(*queue, lock, kNoDeadline);
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD)
{
    if (count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Guard lock(Mutex());
    QueueRef queue = CurrentQueue();
    const ULONGLONG deadline = milliseconds == INFINITE ? kNoDeadline : Now() + milliseconds;
    return WaitForMessageUntil(*queue, lock, deadline) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

int PumpWaitingMessage()
{
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return PUMP_IDLE;
    if (message.message == WM_QUIT) {
        PostQuitMessage(int(message.wParam));
        return PUMP_QUIT;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return PUMP_DISPATCHED;
}
