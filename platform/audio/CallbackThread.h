// A thread that runs a device's callbacks one after the other, in the order they were
// posted. Inside platform/audio only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace audio {

class CallbackThread {
public:
    CallbackThread();
    // Runs what is still queued, then ends the thread.
    ~CallbackThread();

    void Post(std::function<void()> callback);
    // Returns once everything posted before the call has run; on the thread itself it
    // returns at once.
    void Drain();
    bool IsCurrent() const;

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queue;
    uint64_t m_posted = 0;
    uint64_t m_finished = 0;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace audio
