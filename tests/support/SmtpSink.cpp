#include "SmtpSink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace smtptest {

SmtpSink::SmtpSink(const std::string& python, const std::string& script)
{
    char folder[] = "/tmp/smtp_sink_XXXXXX";
    if (!mkdtemp(folder))
        return;
    m_folder = folder;
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const char* argv[] = {python.c_str(), script.c_str(), m_folder.c_str(), nullptr};
    pid_t pid;
    int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    if (spawned != 0) {
        close(out[0]);
        return;
    }
    m_pid = pid;
    // "READY <port>" within a generous limit; the interpreter starts slowly under sanitizers.
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[64];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, size_t(n));
    }
    close(out[0]);
    if (line.rfind("READY ", 0) == 0)
        m_port = static_cast<unsigned short>(std::atoi(line.c_str() + 6));
}

SmtpSink::~SmtpSink()
{
    Stop();
    if (!m_folder.empty())
        std::system(("rm -rf '" + m_folder + "'").c_str());
}

void SmtpSink::Stop()
{
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    if (m_pid > 0) {
        int status = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = -1;
    }
}

std::vector<Message> SmtpSink::Messages(size_t atLeast) const
{
    std::vector<Message> messages;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        messages.clear();
        for (size_t n = 0;; ++n) {
            std::ifstream file(m_folder + "/msg" + std::to_string(n) + ".eml", std::ios::binary);
            if (!file)
                break;
            std::stringstream all;
            all << file.rdbuf();
            std::string text = all.str();
            Message m;
            size_t at = 0;
            while (at < text.size() && text[at] != '\n') {
                size_t end = text.find('\n', at);
                std::string line = text.substr(at, end - at);
                if (line.rfind("FROM ", 0) == 0)
                    m.from = line.substr(5);
                else if (line.rfind("TO ", 0) == 0)
                    m.to.push_back(line.substr(3));
                at = end + 1;
            }
            m.content = text.substr(at + 1);
            messages.push_back(m);
        }
        if (messages.size() >= atLeast || std::chrono::steady_clock::now() > until)
            return messages;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace smtptest
