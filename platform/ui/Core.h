// Internal state of the window system, shared by the units of platform/ui.
//
// One mutex guards the whole state (tree, queues, timers, input). Window procedures and
// callbacks always run with it released: code that must send messages while holding it
// collects them first and sends them after unlocking.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/Region.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace ui {

using Guard = std::unique_lock<std::mutex>;
std::mutex& Mutex();

// Milliseconds of the clock in force: the headless clock or the monotonic one.
ULONGLONG Now();
bool UsesHeadlessClock();

struct Queue;

struct WindowClass {
    std::string name;  // as registered
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> extra;
};

struct Window : std::enable_shared_from_this<Window> {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;  // child windows
    Window* owner = nullptr;   // top-level windows
    std::vector<Window*> children;  // z-order, top first
    RECT rect{};  // parent's client coordinates (desktop for top-level windows)
    std::string title;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    std::shared_ptr<Queue> queue;
    Region update;       // client coordinates
    bool erase = false;  // WM_ERASEBKGND pending
    bool destroying = false;
    bool dead = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    LONG Width() const { return rect.right - rect.left; }
    LONG Height() const { return rect.bottom - rect.top; }
};
using WindowRef = std::shared_ptr<Window>;

struct SentMessage {
    WindowRef target;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
};

struct WindowTimer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    ULONGLONG due = 0;
    TIMERPROC proc = nullptr;
};

// How a queue's thread is woken: its condition variable, and the wake of another event loop
// the thread runs while it waits (Hooks.h), if any.
struct QueueWake {
    std::condition_variable condition;
    void (*hookWake)(void*) = nullptr;
    void* hookContext = nullptr;
    void notify_all()
    {
        condition.notify_all();
        if (hookWake)
            hookWake(hookContext);
    }
    void wait(std::unique_lock<std::mutex>& lock) { condition.wait(lock); }
    template <class Duration>
    void wait_for(std::unique_lock<std::mutex>& lock, Duration duration)
    {
        condition.wait_for(lock, duration);
    }
};

struct Queue {
    std::thread::id thread;
    DWORD threadId = 0;  // GetCurrentThreadId of that thread
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::vector<WindowTimer> timers;
    bool quit = false;
    int quitCode = 0;
    QueueWake wake;
    // The last button press, for double clicks.
    UINT lastDown = 0;
    ULONGLONG lastDownTime = 0;
    POINT lastDownPoint{};
    HWND lastDownWindow = nullptr;
};
using QueueRef = std::shared_ptr<Queue>;

// One event of the desktop's input queue.
struct InputEvent {
    enum Kind { MouseMove, MouseButton, Key, Char } kind = MouseMove;
    POINT point{};      // pointer position when it happened
    DWORD time = 0;
    WORD buttons = 0;   // MK_ flags after the event
    int button = 0;     // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
    bool down = false;
    int key = 0;        // virtual key
    bool repeat = false;
    bool alt = false;   // Alt held (a system key)
    BYTE character = 0;
    unsigned long long serial = 0;  // finds the event again after the lock was let go
    bool hitKnown = false;          // the window under the pointer was found: 'hit'
    HWND hit = nullptr;
};

struct State {
    std::unordered_map<uintptr_t, WindowRef> windows;
    std::vector<Window*> topLevels;  // z-order, top first
    std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
    std::vector<std::weak_ptr<Queue>> queues;
    uintptr_t nextHandle = 0x10010;
    ATOM nextAtom = 0xC001;
    Window* capture = nullptr;
    Window* focus = nullptr;
    Window* active = nullptr;
    std::deque<InputEvent> input;
    unsigned long long nextInputSerial = 1;
    int modalBoxes = 0;  // message boxes open: input is dropped
    POINT cursorPos{};
    BYTE keyDown[256] = {};
    BYTE keyPressed[256] = {};
    // Cursor shown at the pointer.
    HCURSOR cursor = nullptr;
    int cursorCount = 0;
};
State& S();

// --- queues (Message.cpp) ---
QueueRef CurrentQueue();  // the calling thread's queue, made when needed (the lock held)
QueueRef CurrentQueueIfAny();
void WakeAll();
void WakeQueue(Queue& queue);
// Handles the messages other threads sent to this queue; unlocks while each runs.
bool HandleIncoming(Queue& queue, Guard& lock);
// Sends with the lock released; cross-thread when the window's thread is another one.
LRESULT Send(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallProc(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam);
// Never, as a deadline of the waits below.
constexpr ULONGLONG kNoDeadline = ~0ull;
// Returns once the calling thread has a message to retrieve, or 'stop' holds (checked under
// the lock; whoever makes it hold wakes the thread's queue).
void WaitForMessageOr(const std::function<bool()>& stop);
// Messages posted to a window that goes away go with it.
void PurgeWindowMessages(Queue& queue, HWND window);

// --- hooks (Hooks.h) ---
// Tells the change hook (with no lock held).
void WindowChanged(HWND window);

// --- the tree (Window.cpp) ---
Window* Find(HWND handle);  // live windows only
WindowRef Ref(Window* window);
bool IsVisibleLocked(const Window* window);
bool IsOwnThread(const Window* window);
POINT ClientOrigin(const Window* window);  // desktop coordinates of the client's (0, 0)
RECT ScreenRect(const Window* window);
Window* TopLevelOf(Window* window);
// The window that takes the pointer at 'point'; asks this thread's windows WM_NCHITTEST,
// with the lock released meanwhile.
Window* HitTest(POINT point, Guard& lock);
bool IsInSubtree(const Window* window, const Window* root);
// Paint retrieval: the first window of the queue's thread (matching the filter) that needs
// WM_PAINT, parents before children.
Window* FindWindowToPaint(const Queue& queue, HWND filter);
// A thread ended: its windows go away without messages.
void ForgetQueueWindows(Queue& queue);
void ResetTree();

// --- input (Input.cpp) ---
// Takes the first input event for this queue matching the filter; builds its message.
bool TakeInput(Queue& queue, Guard& lock, MSG* message, HWND filter, UINT first, UINT last, bool remove);
void ResetInput();

// --- window timers (Timer.cpp) ---
bool TakeDueTimer(Queue& queue, MSG* message, HWND filter, UINT first, UINT last, bool remove);
// Earliest due time of the queue's timers, or ~0 when none.
ULONGLONG NextTimerDue(const Queue& queue);
bool IsLiveTimerProc(HWND window, UINT_PTR id, TIMERPROC proc);
void KillWindowTimers(Queue& queue, HWND window);

// --- multimedia timers (MultimediaTimer.cpp) ---
void MultimediaClockChanged();  // the headless clock moved: the timer thread looks again
// Moves the headless clock to 'target', stopping at each multimedia timer due on the way
// until its callback has run.
void AdvanceHeadlessClock(Guard& lock, ULONGLONG target);
void ResetMultimediaTimers(Guard& lock);

// --- the clock (Desktop.cpp) ---
void SetHeadlessClockLocked(ULONGLONG value);

// --- cursors (Cursor.cpp) ---
void CursorChanged();  // tells the backend which shape to show
void ResetCursors();

// --- the backend (Desktop.cpp, SdlBackend.cpp) ---
void BackendCursorChanged(HCURSOR cursor, bool visible);
void BackendCursorDestroyed(HCURSOR cursor);
// Runs a message box on the backend; returns the answer.
int BackendMessageBox(const char* text, const char* caption, UINT type);

// A window filter of the retrieval functions: null for all, (HWND)-1 for thread messages.
inline bool MatchesWindow(HWND messageWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return messageWindow == nullptr;
    return messageWindow == filter;
}

inline bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace ui
