// CWinThread, CWinApp and the program's entry: the class library's thread and application
// objects over platform/win threads and the platform/ui message queue.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Kernel.h"

typedef UINT (*AFX_THREADPROC)(LPVOID parameter);

// A thread. A worker runs its function and ends with its result as exit code; with
// m_bAutoDelete (the default) the object deletes itself then, closing m_hThread, so a caller
// that waits on the handle or reads the exit code starts the thread suspended, clears
// m_bAutoDelete, resumes it and deletes the object when done.
class CWinThread : public CObject {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    CWinThread(AFX_THREADPROC procedure, LPVOID parameter);
    ~CWinThread() override;

    // Starts the thread (CREATE_SUSPENDED: held until ResumeThread). A thread made without a
    // function runs InitInstance, then Run when it returns TRUE, else ExitInstance.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance();
    // The exit code: by default the quit message's.
    virtual int ExitInstance();
    // The message loop: until WM_QUIT, calling OnIdle while nothing waits; returns
    // ExitInstance's result.
    virtual int Run();
    // count is 0 on the first call of an idle time; TRUE asks for another call. The base
    // deletes the thread's temporary window objects and asks for no more.
    virtual BOOL OnIdle(LONG count);
    // Retrieves one message and dispatches it; FALSE on WM_QUIT.
    BOOL PumpMessage();
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;
    CWnd* m_pMainWnd;  // not owned
    MSG m_msgCur;      // the message being handled by Run, last the quit message

private:
    static DWORD WINAPI ThreadStart(LPVOID self);
    // Messages that end an idle time: not a paint nor a pointer move that did not move.
    bool IsIdleMessage(const MSG& message);

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    POINT m_lastMovePoint;
    UINT m_lastMoveMessage;
};

// Starts a worker running procedure(parameter): suspended first, given the priority, then
// resumed unless flags has CREATE_SUSPENDED. Null when the thread cannot be made.
CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// What ParseCommandLine finds: the first argument that is not a switch ("-x" or "/x").
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;
    // Called for each argument, without its leading '-' or '/' when it is a switch.
    virtual void ParseParam(LPCTSTR param, BOOL flag, BOOL last);

    CString m_strFileName;
    int m_nShellCommand = FileNew;  // FileOpen once a file name is given
};

// The application: one object, constructed before the entry runs (a global), reached through
// AfxGetApp. Its name is the one given to the constructor, else the program file's name
// without folder and extension.
class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;  // TRUE
    // Without a main window the program has nothing to run: the loop ends at once, with 0.
    int Run() override;
    void ParseCommandLine(CCommandLineInfo& info);
    // The 3-D look is the only look here: nothing to switch on.
    BOOL Enable3dControlsStatic() { return TRUE; }

    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;  // the program file's name without folder and extension
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;  // the arguments after the program's name, as one line
    int m_nCmdShow;

    // Fills the names and the command line; the entry calls it before InitInstance.
    void SetCurrentHandles(int argc, char** argv);

private:
    std::string m_appName;
    std::string m_exeName;
    std::string m_commandLine;
    std::vector<std::string> m_arguments;
};

CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
LPCTSTR AfxGetAppName();
// A message box owned by the main window, captioned with the application's name.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// The program's entry, called by main: runs the application object as the class library
// does. InitInstance; when it returns TRUE, Run (the message loop, then ExitInstance);
// when FALSE, the main window is destroyed if one is still set, then ExitInstance. The result
// is ExitInstance's, the process's exit code; -1 when there is no application object.
int AfxWinMain(int argc, char** argv);
