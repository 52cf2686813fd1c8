#include "platform/dialogs/Shell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include <strings.h>
#include <unistd.h>

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/Internal.h"
#include "platform/ui/Cursor.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"

struct HDROP__ {
    std::vector<std::string> paths;
    POINT point{};
    bool client = true;
};

namespace {

std::mutex& DropMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::set<HDROP>& Drops()
{
    static auto* drops = new std::set<HDROP>;
    return *drops;
}

bool LiveDrop(HDROP drop)
{
    return drop && Drops().count(drop) != 0;
}

// Windows quoting for one argument (backslashes before a quote are doubled).
std::string Quote(const std::string& argument)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

HINSTANCE Result(DWORD code)
{
    return reinterpret_cast<HINSTANCE>(uintptr_t(code));
}

}  // namespace

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info)
{
    if (!info || !info->lpFile) {
        if (info)
            info->hInstApp = Result(SE_ERR_FNF);
        return FALSE;
    }
    info->hProcess = nullptr;
    if (!info->lpVerb || strcasecmp(info->lpVerb, "print") != 0) {
        info->hInstApp = Result(SE_ERR_NOASSOC);
        return FALSE;
    }
    const std::string host = HostPathFromWin(info->lpFile);
    if (access(host.c_str(), R_OK) != 0) {
        info->hInstApp = Result(SE_ERR_FNF);
        return FALSE;
    }
    const char* setting = std::getenv("TOVI_PRINT_COMMAND");
    // The file is one argument of its own, so nothing in its name reaches a shell.
    std::string command = (setting && *setting) ? setting : "lp";
    command += " " + Quote(host);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        info->hInstApp = Result(SE_ERR_NOASSOC);
        return FALSE;
    }
    if (process.hThread)
        CloseHandle(process.hThread);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = process.hProcess;
    else
        CloseHandle(process.hProcess);
    info->hInstApp = Result(42);
    return TRUE;
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show)
{
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = show;
    ShellExecuteExA(&info);
    return info.hInstApp;
}

void DragAcceptFiles(HWND window, BOOL accept)
{
    const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    SetWindowLongA(window, GWL_EXSTYLE, accept ? (style | WS_EX_ACCEPTFILES) : (style & ~LONG(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    std::lock_guard<std::mutex> lock(DropMutex());
    if (!LiveDrop(drop))
        return 0;
    if (index == 0xFFFFFFFFu)
        return UINT(drop->paths.size());
    if (index >= drop->paths.size())
        return 0;
    const std::string& path = drop->paths[index];
    if (!buffer)
        return UINT(path.size());
    if (size == 0)
        return 0;
    const size_t n = std::min(path.size(), size_t(size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return UINT(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    std::lock_guard<std::mutex> lock(DropMutex());
    if (!LiveDrop(drop) || !point)
        return FALSE;
    *point = drop->point;
    return drop->client ? TRUE : FALSE;
}

void DragFinish(HDROP drop)
{
    std::lock_guard<std::mutex> lock(DropMutex());
    if (!LiveDrop(drop))
        return;
    Drops().erase(drop);
    delete drop;
}

BOOL dialogs::DropFiles(HWND window, const std::vector<std::string>& windowsPaths, POINT point)
{
    // The window that takes them: it or the nearest ancestor that accepts files.
    HWND target = window;
    while (target && !(GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        target = (GetWindowLongA(target, GWL_STYLE) & WS_CHILD) ? GetParent(target) : nullptr;
    if (!target || windowsPaths.empty())
        return FALSE;
    if (target != window)
        MapWindowPoints(window, target, &point, 1);
    auto* drop = new HDROP__;
    drop->paths = windowsPaths;
    drop->point = point;
    {
        std::lock_guard<std::mutex> lock(DropMutex());
        Drops().insert(drop);
    }
    if (!PostMessageA(target, WM_DROPFILES, WPARAM(drop), 0)) {
        DragFinish(drop);
        return FALSE;
    }
    return TRUE;
}

CWaitCursor::CWaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor()
{
    SetCursor(m_previous ? m_previous : LoadCursorA(nullptr, IDC_ARROW));
}

void CWaitCursor::Restore()
{
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}
