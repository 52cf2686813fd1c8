// A TCP server on 127.0.0.1 for tests of clients: each accepted connection runs a script on
// the server's thread (send these bytes, read a line, go silent, close). Written on POSIX
// sockets, independent of the socket layer under test; this header includes none of them,
// so a test that includes the layer's socket header can use it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tcptest {

class Connection {
public:
    explicit Connection(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Send(const std::string& bytes);
    // One line up to its LF, without the CR LF; false when the peer closed first.
    bool ReadLine(std::string& line);
    // The bytes up to and including the marker; false when the peer closed first.
    bool ReadUntil(const std::string& marker, std::string& out);
    // Reads until the peer closes the connection (a silent server: a script that only calls
    // this never answers).
    void ReadToEnd();
    // Sends nothing more: the peer reads the end of the data. Done after every script.
    void EndOfData();
    void Close();
    // Everything this connection has received.
    const std::string& Received() const { return m_received; }

private:
    bool Fill();

    int m_fd;
    const std::atomic<bool>& m_stopping;
    std::string m_buffer;
    std::string m_received;
};

class Server {
public:
    // Listens on 127.0.0.1 on a free port with this accept backlog.
    explicit Server(int backlog = 8);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    unsigned short Port() const { return m_port; }
    // Accepts that many connections one after another on the server's thread and runs the
    // script for each, then ends the data and reads what the client still sends until it
    // closes; the transcripts are kept, in order.
    void Serve(std::function<void(Connection&)> script, int connections = 1);
    // Waits for the served connections to end; what each received.
    std::vector<std::string> Join();
    // Fills the accept queue (backlog 0 needed) so that further connection attempts get no
    // answer at all: a connect to this server then hangs until the client gives up.
    void FillBacklog();

private:
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::vector<std::string> m_transcripts;
    std::vector<int> m_fillers;
};

// A port on 127.0.0.1 where nothing listens: a connection there is refused.
unsigned short UnusedPort();

}  // namespace tcptest
