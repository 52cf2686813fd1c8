// Starting other programs.
#pragma once

#include "platform/win/Kernel.h"

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize;
    DWORD dwXCountChars, dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA STARTUPINFO;
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

#define STARTF_USESHOWWINDOW 0x00000001
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define DETACHED_PROCESS 0x00000008

// Starts a program without a shell. The command line is split into arguments by the
// Windows rules (quotes group, backslashes before a quote escape it). When
// 'applicationName' is null the first argument names the program; an unquoted name
// with blanks is tried at each blank, the longest that exists first. A Windows-form
// path goes through the path boundary and "X.exe" also finds a program named X; a bare
// name is looked for in the program's own folder, then along PATH. The child gets its
// arguments and environment in UTF-8.
// hProcess is signalled when the program ends; GetExitCodeProcess gives STILL_ACTIVE
// until then.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
#define CreateProcess CreateProcessA
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Starts the command line as CreateProcessA does and does not wait. Above 31 is success;
// otherwise ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or 11 (a file that is no program).
UINT WinExec(LPCSTR commandLine, UINT show);
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// What asks the process to stop from outside: an interrupt from the terminal (SIGINT), the
// terminal gone (SIGHUP), a kill or the end of the session (SIGTERM).
#define CTRL_C_EVENT 0
#define CTRL_CLOSE_EVENT 2
#define CTRL_SHUTDOWN_EVENT 6
typedef BOOL (*PHANDLER_ROUTINE)(DWORD controlType);
// Adds or removes a handler. The handlers run on a thread of their own, the last added
// first; one that returns TRUE takes the request, and when none does the process ends as the
// signal ends it. The first one added holds the signals back from every thread started
// after it: add it before the program starts threads.
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);

// Splits a command line by the Windows rules; exposed for tests and for callers that
// build argument vectors themselves.
#include <string>
#include <vector>
std::vector<std::string> SplitCommandLine(const char* commandLine);
// The host file CreateProcessA would start for a program name ("X.exe" also finds X);
// empty when there is none.
std::string FindProgramFile(const char* winName);
