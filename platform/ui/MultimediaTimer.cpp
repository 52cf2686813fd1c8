#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/ui/Core.h"
#include "platform/ui/Timer.h"

namespace ui {

namespace {

struct MmTimer {
    UINT id = 0;
    UINT delay = 0;
    bool periodic = false;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    ULONGLONG due = 0;
};

struct MmState {
    std::vector<MmTimer> timers;
    UINT nextId = 1;
    std::thread* thread = nullptr;
    std::thread::id threadId;
    bool stop = false;
    UINT running = 0;               // the timer whose callback is in flight
    ULONGLONG handledClock = ~0ull; // headless: every timer due by then has run
    std::condition_variable wake;   // the timer thread waits on it
    std::condition_variable done;   // a callback ended, or the thread is idle
};

MmState& M()
{
    static MmState* state = new MmState;
    return *state;
}

MmTimer* EarliestDue(ULONGLONG until)
{
    MmTimer* earliest = nullptr;
    for (MmTimer& timer : M().timers)
        if (timer.due <= until && (!earliest || timer.due < earliest->due))
            earliest = &timer;
    return earliest;
}

void Signal()
{
    M().done.notify_all();
    // Threads waiting with a queue (to answer sent messages meanwhile) wait on it instead.
    WakeAll();
}

void TimerThread()
{
    MmState& m = M();
    Guard lock(Mutex());
    while (!m.stop) {
        const ULONGLONG now = Now();
        if (MmTimer* timer = EarliestDue(now)) {
            const UINT id = timer->id;
            const LPTIMECALLBACK callback = timer->callback;
            const DWORD_PTR user = timer->user;
            if (timer->periodic) {
                // Behind by more than a period: skip to the next boundary after now.
                ULONGLONG next = timer->due + timer->delay;
                if (next <= now)
                    next += ((now - next) / timer->delay + 1) * timer->delay;
                timer->due = next;
            } else {
                m.timers.erase(m.timers.begin() + (timer - m.timers.data()));
            }
            m.running = id;
            lock.unlock();
            callback(id, 0, user, 0, 0);
            lock.lock();
            m.running = 0;
            Signal();
            continue;
        }
        if (UsesHeadlessClock()) {
            m.handledClock = now;
            Signal();
            m.wake.wait(lock);
            continue;
        }
        ULONGLONG next = ~0ull;
        for (const MmTimer& timer : m.timers)
            next = std::min(next, timer.due);
        if (next == ~0ull)
            m.wake.wait(lock);
        else
            m.wake.wait_for(lock, std::chrono::milliseconds(next - now));
    }
}

void StopTimerThread()
{
    MmState& m = M();
    std::thread* thread;
    {
        Guard lock(Mutex());
        thread = m.thread;
        if (!thread)
            return;
        m.stop = true;
        m.wake.notify_all();
        m.thread = nullptr;
    }
    if (thread->get_id() == std::this_thread::get_id())
        thread->detach();
    else
        thread->join();
    delete thread;
}

void StartTimerThreadLocked()
{
    MmState& m = M();
    if (m.thread)
        return;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(StopTimerThread);
    }
    m.stop = false;
    m.thread = new std::thread(TimerThread);
    m.threadId = m.thread->get_id();
}

// Waits for the timer thread with the lock held; a thread that has a queue answers the
// messages sent to it meanwhile, so a callback that sends to it cannot lock the two up.
template <class Done>
void WaitFor(Guard& lock, Done isDone)
{
    QueueRef queue = CurrentQueueIfAny();
    while (!isDone()) {
        if (queue) {
            if (HandleIncoming(*queue, lock))
                continue;
            queue->wake.wait(lock);
        } else {
            M().done.wait(lock);
        }
    }
}

}  // namespace

void MultimediaClockChanged()
{
    M().handledClock = ~0ull;
    M().wake.notify_all();
}

void AdvanceHeadlessClock(Guard& lock, ULONGLONG target)
{
    MmState& m = M();
    for (;;) {
        MmTimer* next = EarliestDue(target);
        if (!next || !m.thread) {
            SetHeadlessClockLocked(target);
            return;
        }
        SetHeadlessClockLocked(std::max(next->due, Now()));
        if (m.threadId == std::this_thread::get_id())
            return;  // from a callback: the timer thread goes on by itself
        const ULONGLONG at = Now();
        WaitFor(lock, [&] { return m.handledClock == at && m.running == 0; });
    }
}

void ResetMultimediaTimers(Guard& lock)
{
    MmState& m = M();
    m.timers.clear();
    if (m.running && m.threadId != std::this_thread::get_id())
        WaitFor(lock, [&] { return m.running == 0; });
}

}  // namespace ui

using namespace ui;

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    // Only function callbacks: the event-signalling kinds are not offered.
    if (!callback || delay == 0 || delay > 1000000 || (flags & ~UINT(TIME_PERIODIC | TIME_KILL_SYNCHRONOUS)))
        return 0;
    Guard lock(Mutex());
    MmState& m = M();
    StartTimerThreadLocked();
    MmTimer timer;
    timer.id = m.nextId++;
    if (m.nextId == 0)
        m.nextId = 1;
    timer.delay = delay;
    timer.periodic = (flags & TIME_PERIODIC) != 0;
    timer.callback = callback;
    timer.user = user;
    timer.due = Now() + delay;
    m.timers.push_back(timer);
    m.handledClock = ~0ull;
    m.wake.notify_all();
    return timer.id;
}

MMRESULT timeKillEvent(UINT id)
{
    if (id == 0)
        return MMSYSERR_INVALPARAM;
    Guard lock(Mutex());
    MmState& m = M();
    auto found = std::find_if(m.timers.begin(), m.timers.end(), [&](const MmTimer& t) { return t.id == id; });
    const bool pending = found != m.timers.end();
    if (pending)
        m.timers.erase(found);
    if (!pending && m.running != id)
        return MMSYSERR_INVALPARAM;
    // A callback of this timer may be running: wait for it, unless this is that callback's
    // thread (waiting there would never end).
    if (m.running == id && m.threadId != std::this_thread::get_id())
        WaitFor(lock, [&] { return m.running != id; });
    return TIMERR_NOERROR;
}
