// A real SMTP server for tests: Debian's aiosmtpd, started by smtp_sink.py on 127.0.0.1 and
// a free port, stopped when the object goes. Each accepted message is kept with its
// envelope. Includes no socket header, so a test of the socket layer can use it.
#pragma once

#include <string>
#include <vector>

namespace smtptest {

struct Message {
    std::string from;
    std::vector<std::string> to;
    std::string content;  // as received, the transparency undone
};

class SmtpSink {
public:
    SmtpSink(const std::string& python, const std::string& script);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // 0 when the server did not start.
    unsigned short Port() const { return m_port; }
    // Waits until at least that many messages were accepted (for at most 30 seconds) and
    // returns all of them in order.
    std::vector<Message> Messages(size_t atLeast = 0) const;
    // Stops the server at once: connections to its port are refused from then on.
    void Stop();

private:
    int m_pid = -1;
    int m_input = -1;
    unsigned short m_port = 0;
    std::string m_folder;
};

}  // namespace smtptest
