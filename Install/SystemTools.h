// What the installer needs of the system beyond files: the operating-system version, the
// Windows folder, the menu and desktop folders, shortcuts, registry values, running a
// program and waiting for it, and the free space of a disk.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/Registry.h"
#include "platform/win/WinTypes.h"

class CInstallLog;

// Operating-system codes of GetOSVersion.
enum {
    OS_WIN95 = 0,
    OS_WIN98 = 1,
    OS_WINME = 2,
    OS_WIN9X = 3,
    OS_NT4 = 4,
    OS_NT5 = 5,
    OS_NT = 6,
    OS_UNKNOWN = 7
};

// What RunAndWait runs a command line with. A process here ends with 8 bits of exit
// code, so a test puts a stand-in in its place to answer what a Windows set-up program
// answers (3010: restart needed). Null: the programs themselves.
typedef DWORD (*PFN_RUNPROGRAM)(LPCSTR commandLine, BOOL showWindow, UINT timeout);
void SetProgramRunner(PFN_RUNPROGRAM runner);

class CSystemTools {
public:
    CSystemTools() = default;

    // While a log is attached, every shortcut, folder, registry key and value made here
    // is recorded in it.
    void SetLog(CInstallLog* log) { m_log = log; }
    CInstallLog* GetLog() const { return m_log; }
    void SetAllUsers(int allUsers) { m_allUsers = allUsers; }
    int GetAllUsers() const { return m_allUsers; }

    BOOL IsWindowsNT();
    int GetOSVersion();
    CString GetWindowsFolder();
    BOOL GetSpecialFolder(CString& folder, int csidl);
    // With a trailing backslash; a single backslash when there is none.
    CString GetProgramsFolder();
    CString GetDesktopFolder();
    // The program's exit code; 1 when it could not be started, STILL_ACTIVE when it still
    // runs after the time-out.
    DWORD RunAndWait(LPCSTR commandLine, BOOL showWindow, UINT timeout);
    // The volume's free space in KB (what an administrator may use); 0 for a path that
    // does not exist.
    UINT GetFreeDiskSpaceKB(LPCSTR path);

    BOOL CreateProgramsShortcut(LPCSTR target, LPCSTR name, LPCSTR subFolder, int iconIndex, LPCSTR arguments);
    BOOL CreateDesktopShortcut(LPCSTR target, LPCSTR name, LPCSTR subFolder, int iconIndex, LPCSTR arguments);
    BOOL CreateShellLink(LPCSTR target, LPCSTR description, LPCSTR linkPath, LPCSTR iconPath, int iconIndex,
                         LPCSTR arguments);

    // Writes a string value, making the missing keys of the path below its first part.
    // Stops at the first key that cannot be made, so nothing lands under a wrong parent.
    BOOL WriteRegistryString(LPCSTR keyPath, LPCSTR valueName, LPCSTR value, HKEY root, REGSAM access);

private:
    CString GetUserOrCommonFolder(int userCsidl, int commonCsidl);
    BOOL CreateShortcutIn(const CString& folder, LPCSTR target, LPCSTR name, LPCSTR subFolder, int iconIndex,
                          LPCSTR arguments);

    int m_allUsers = 1;
    CInstallLog* m_log = nullptr;
};
