#include "platform/win/Process.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/KernelObject.h"
#include "platform/win/ModuleInternal.h"
#include "platform/win/Path.h"

extern char** environ;

using namespace winkernel;

// The rules of the C runtime's own start-up code: the program name ends at the
// first blank unless quoted (no escapes in it); in the arguments 2n backslashes
// before a quote give n and the quote opens or closes a quoted part, 2n + 1 give n
// and a literal quote, other backslashes stay, and "" inside a quoted part is a
// literal quote.
std::vector<std::string> SplitCommandLine(const char* commandLine)
{
    std::vector<std::string> args;
    if (!commandLine)
        return args;
    const char* p = commandLine;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (blank(*p))
        ++p;
    if (!*p)
        return args;

    std::string program;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            program += *p++;
        if (*p == '"')
            ++p;
    }
    while (*p && !blank(*p))
        program += *p++;
    args.push_back(program);

    for (;;) {
        while (blank(*p))
            ++p;
        if (!*p)
            break;
        std::string arg;
        bool quoted = false;
        while (*p) {
            if (!quoted && blank(*p))
                break;
            size_t slashes = 0;
            while (p[slashes] == '\\')
                ++slashes;
            if (p[slashes] == '"') {
                arg.append(slashes / 2, '\\');
                p += slashes;
                if (slashes % 2 == 1) {
                    arg += '"';
                    ++p;
                    continue;
                }
                if (quoted && p[1] == '"') {
                    arg += '"';
                    p += 2;
                    continue;
                }
                quoted = !quoted;
                ++p;
                continue;
            }
            if (slashes > 0) {
                arg.append(slashes, '\\');
                p += slashes;
                continue;
            }
            arg += *p++;
        }
        args.push_back(arg);
    }
    return args;
}

namespace {

class CProcessObject : public CKernelObject {
public:
    explicit CProcessObject(pid_t pid) : CKernelObject(ObjectKind::Process), m_pid(pid) {}
    bool IsWaitable() const override { return true; }
    bool TryAcquire(const WaitContext&, bool& abandoned) override
    {
        abandoned = false;
        return m_ended;
    }

    // Under WaitLock().
    pid_t m_pid;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
    bool m_terminated = false;
    DWORD m_terminateCode = 0;
};

// Waits for the child without reaping it first, so that TerminateProcess, which
// checks m_ended under the lock, never signals a process id already reused.
void WatchProcess(std::shared_ptr<CProcessObject> process)
{
    siginfo_t info;
    memset(&info, 0, sizeof info);
    while (waitid(P_PID, id_t(process->m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    int status = 0;
    std::lock_guard<std::mutex> guard(WaitLock());
    pid_t reaped;
    do {
        reaped = waitpid(process->m_pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    DWORD code = 0;
    if (reaped == process->m_pid) {
        if (WIFEXITED(status))
            code = DWORD(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            code = DWORD(128 + WTERMSIG(status));
    }
    if (process->m_terminated)
        code = process->m_terminateCode;
    process->m_exitCode = code;
    process->m_ended = true;
    WaitChanged().notify_all();
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t n = strlen(suffix);
    return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

bool IsRunnable(const std::string& host)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(host.c_str(), X_OK) == 0;
}

// The program file for a Windows-form name: with a folder part, that file ("X.exe"
// also finds X); a bare name is looked for in the program's own folder, then along
// PATH (never in the current folder).
std::string FindProgram(const std::string& winName)
{
    std::vector<std::string> names{winName};
    if (EndsWithNoCase(winName, ".exe"))
        names.push_back(winName.substr(0, winName.size() - 4));
    bool hasFolder = winName.find_first_of("\\/") != std::string::npos ||
                     (winName.size() >= 2 && winName[1] == ':');
    if (hasFolder) {
        for (const std::string& name : names) {
            std::string host = HostPathFromWin(name);
            if (IsRunnable(host))
                return host;
        }
        return std::string();
    }
    std::vector<std::string> folders{winmodule::ProgramFolder()};
    if (const char* path = getenv("PATH")) {
        std::string list(path);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            std::string folder = list.substr(start, end - start);
            if (!folder.empty() && folder[0] == '/')
                folders.push_back(folder);
            start = end + 1;
        }
    }
    for (const std::string& folder : folders)
        for (const std::string& name : names) {
            std::string host = HostPathFromWin(WinPathFromHost(folder) + "\\" + name);
            if (IsRunnable(host))
                return host;
        }
    return std::string();
}

// The program of a command line without an application name. A quoted first token
// names it; an unquoted one may hold blanks ("C:\Program Files\X\bin\Tovi.exe" as
// stored unquoted): Windows then tries each blank as the end of the name. The longest
// name that exists wins here, so that a file planted at a shorter name ("C:\Program")
// is not started instead.
void ChooseProgram(const char* commandLine, std::string& program, std::vector<std::string>& args)
{
    args = SplitCommandLine(commandLine);
    if (args.empty())
        return;
    const char* start = commandLine;
    while (*start == ' ' || *start == '\t')
        ++start;
    if (*start != '"') {
        std::string line(start);
        for (size_t end = line.size(); end > 0; --end) {
            bool boundary = end == line.size() || line[end] == ' ' || line[end] == '\t';
            if (!boundary || line[end - 1] == ' ' || line[end - 1] == '\t')
                continue;
            std::string candidate = line.substr(0, end);
            if (candidate.find_first_of(" \t") == std::string::npos)
                break;  // the plain first token, tried below
            std::string found = FindProgram(candidate);
            if (!found.empty()) {
                program = found;
                args = SplitCommandLine(("\"" + candidate + "\"" + line.substr(end)).c_str());
                return;
            }
        }
    }
    program = FindProgram(args[0]);
}

std::vector<std::string> EnvironmentFromBlock(const char* block)
{
    std::vector<std::string> entries;
    for (const char* p = block; *p; p += strlen(p) + 1)
        entries.push_back(Cp1252ToUtf8(p));
    return entries;
}

}  // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION processInformation)
{
    if ((!applicationName || !*applicationName) && (!commandLine || !*commandLine)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> args;
    std::string program;
    if (applicationName && *applicationName) {
        program = FindProgram(applicationName);
        args = commandLine && *commandLine ? SplitCommandLine(commandLine)
                                           : std::vector<std::string>{std::string(applicationName)};
    } else {
        ChooseProgram(commandLine, program, args);
    }
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (args.empty())
        args.push_back(applicationName ? applicationName : "");

    // The child is a Linux program: its arguments and environment are UTF-8.
    std::vector<std::string> argStrings;
    for (const std::string& arg : args)
        argStrings.push_back(Cp1252ToUtf8(arg));
    std::vector<char*> argv;
    for (std::string& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    char** childEnvironment = environ;
    if (environment) {
        envStrings = EnvironmentFromBlock(static_cast<const char*>(environment));
        for (std::string& entry : envStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        childEnvironment = envp.data();
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder;
    if (currentDirectory && *currentDirectory) {
        folder = HostPathFromWin(currentDirectory);
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            posix_spawn_file_actions_destroy(&actions);
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling whatever this process set.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), childEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastError(error == ENOEXEC ? DWORD(ERROR_BAD_EXE_FORMAT) : ErrorFromErrno(error));
        return FALSE;
    }

    auto process = std::make_shared<CProcessObject>(pid);
    std::thread(WatchProcess, process).detach();
    HANDLE processHandle = AddHandle(process);
    if (processInformation) {
        processInformation->hProcess = processHandle;
        // The first thread's handle waits like the process's.
        processInformation->hThread = AddHandle(process);
        processInformation->dwProcessId = DWORD(pid);
        processInformation->dwThreadId = DWORD(pid);
    } else {
        CloseHandle(processHandle);
    }
    return TRUE;
}

std::string FindProgramFile(const char* winName)
{
    return winName && *winName ? FindProgram(winName) : std::string();
}

UINT WinExec(LPCSTR commandLine, UINT)
{
    if (!commandLine || !*commandLine)
        return ERROR_FILE_NOT_FOUND;
    std::string line(commandLine);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        DWORD error = GetLastError();
        if (error == ERROR_BAD_EXE_FORMAT)
            return 11;  // ERROR_BAD_FORMAT, as WinExec reports a file that is no program
        return error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ? UINT(ERROR_PATH_NOT_FOUND)
                                                                         : UINT(ERROR_FILE_NOT_FOUND);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 33;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode)
{
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (handle == WINKERNEL_CURRENT_PROCESS) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    std::shared_ptr<CProcessObject> process = LookupHandleAs<CProcessObject>(handle, ObjectKind::Process);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    *exitCode = process->m_ended ? process->m_exitCode : DWORD(STILL_ACTIVE);
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode)
{
    if (handle == WINKERNEL_CURRENT_PROCESS)
        _exit(int(exitCode));
    std::shared_ptr<CProcessObject> process = LookupHandleAs<CProcessObject>(handle, ObjectKind::Process);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    if (process->m_ended) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!process->m_terminated) {
        process->m_terminated = true;
        process->m_terminateCode = exitCode;
    }
    kill(process->m_pid, SIGKILL);
    return TRUE;
}

namespace {

std::mutex g_controlLock;
std::vector<PHANDLER_ROUTINE> g_controlHandlers;

sigset_t ControlSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGTERM);
    return set;
}

void WaitForControlSignals()
{
    const sigset_t set = ControlSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        const DWORD type = signal == SIGINT ? CTRL_C_EVENT : signal == SIGHUP ? CTRL_CLOSE_EVENT : CTRL_SHUTDOWN_EVENT;
        std::vector<PHANDLER_ROUTINE> handlers;
        {
            std::lock_guard<std::mutex> lock(g_controlLock);
            handlers.assign(g_controlHandlers.rbegin(), g_controlHandlers.rend());
        }
        bool taken = false;
        for (PHANDLER_ROUTINE handler : handlers)
            if ((taken = handler(type) != FALSE))
                break;
        if (!taken) {
            // Nobody wants it: the process ends as the signal would have ended it.
            ::signal(signal, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            raise(signal);
        }
    }
}

}  // namespace

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add)
{
    if (!handler)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_controlLock);
    if (!add) {
        auto found = std::find(g_controlHandlers.begin(), g_controlHandlers.end(), handler);
        if (found == g_controlHandlers.end())
            return FALSE;
        g_controlHandlers.erase(found);
        return TRUE;
    }
    static bool s_waiting = false;
    if (!s_waiting) {
        const sigset_t set = ControlSignals();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread(WaitForControlSignals).detach();
        s_waiting = true;
    }
    g_controlHandlers.push_back(handler);
    return TRUE;
}
