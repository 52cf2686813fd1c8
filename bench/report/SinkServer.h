// A local SMTP sink for the mail benchmark: on 127.0.0.1 and a free port, it answers every
// command at once (220, 250, 354, 221) and throws the message text away, connection after
// connection, until it goes. POSIX inside; this header includes no socket header.
#pragma once

#include <atomic>
#include <thread>

class CSinkServer {
public:
    CSinkServer();
    ~CSinkServer();
    CSinkServer(const CSinkServer&) = delete;
    CSinkServer& operator=(const CSinkServer&) = delete;

    unsigned short Port() const { return m_port; }
    // Bytes of message text received so far, end markers included.
    long long Received() const { return m_received; }

private:
    void Serve(int fd);

    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<long long> m_received{0};
    std::thread m_thread;
};
