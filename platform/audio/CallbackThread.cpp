#include "platform/audio/CallbackThread.h"

namespace audio {

CallbackThread::CallbackThread() : m_thread([this] { Run(); }) {}

CallbackThread::~CallbackThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        if (IsCurrent())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void CallbackThread::Post(std::function<void()> callback)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(callback));
        ++m_posted;
    }
    m_wake.notify_one();
}

void CallbackThread::Drain()
{
    if (IsCurrent())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t target = m_posted;
    m_done.wait(lock, [&] { return m_finished >= target; });
}

bool CallbackThread::IsCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

void CallbackThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            break;  // stopping, and nothing left
        std::function<void()> callback = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        callback();
        lock.lock();
        ++m_finished;
        m_done.notify_all();
    }
}

}  // namespace audio
