// What the end-to-end tests of the course's programs share: the sample course CTest builds
// before them (a test run by hand builds it itself), and starting a program in a folder with
// an environment of its own.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Deadline.h"

extern char** environ;

namespace programrun {

inline bool FileExists(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

#ifdef TOVI_BINARY_DIR
// The course the tests of the real program share, below the build folder.
inline std::string CourseCache()
{
    return std::string(TOVI_BINARY_DIR) + "/sample-course";
}

// True once the course is there, built now when no earlier run built it.
inline bool EnsureCourse()
{
    if (FileExists(CourseCache() + "/.builder"))
        return true;
    const std::string command =
        "sh '" + std::string(TOVI_SOURCE_DIR) + "/tools/sample-course/build.sh' '" + CourseCache() + "'";
    return std::system(command.c_str()) == 0;
}
#endif

// This process's environment without the entries that begin with one of 'dropped', then 'added'.
inline std::vector<std::string> Environment(const std::vector<std::string>& dropped,
                                            const std::vector<std::string>& added)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const std::string& prefix : dropped)
            drop = drop || entry.rfind(prefix, 0) == 0;
        if (!drop)
            env.push_back(entry);
    }
    env.insert(env.end(), added.begin(), added.end());
    return env;
}

// This process's environment with 'own' in the place of the variables of the same names.
inline std::vector<std::string> Replacing(const std::vector<std::string>& own)
{
    std::vector<std::string> names;
    for (const std::string& entry : own)
        names.push_back(entry.substr(0, entry.find('=') + 1));
    return Environment(names, own);
}

// Starts 'program' with 'args' in 'folder' (empty: this one); its process id, or -1.
inline pid_t Spawn(const std::string& program, const std::string& folder, std::vector<std::string> env,
                   std::vector<std::string> args = {})
{
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::vector<char*> argv{name.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A program a test started, asked to end (SIGTERM) when the object goes if it still runs.
class Child {
public:
    // 'env' takes the place of this process's variables of the same names.
    Child(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env)
        : m_pid(Spawn(program, std::string(), Replacing(env), args))
    {
    }
    ~Child()
    {
        if (m_pid > 0 && !Ended()) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, &m_status, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Ended()
    {
        if (m_pid <= 0 || m_done)
            return true;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_done = true;
        return m_done;
    }
    int ExitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_done = false;
};

// Whether the child still runs; an ended one is left for WaitForExit to collect.
inline bool Running(pid_t pid)
{
    if (pid <= 0)
        return false;
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

// Waits for the process to end: its exit code (128 + the signal that ended it), and 'pid'
// becomes -1; or -1 while it still runs after 'seconds'.
inline int WaitForExit(pid_t& pid, int seconds = testsupport::kWaitSeconds)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Ends the process if it still runs.
inline void Kill(pid_t& pid)
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

}  // namespace programrun
