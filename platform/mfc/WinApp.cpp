#include "platform/mfc/WinApp.h"

#include "platform/win/Module.h"

IMPLEMENT_DYNAMIC(CWinThread, CObject)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Constant-initialised, so a global application object constructed before main finds it.
CWinApp* g_app = nullptr;

// The file name of a path in either form, without its extension.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// A switch starts with '-', or with '/' when no further '/' or '.' follows: absolute paths
// of this system start with '/' too, and a file to open must not be taken for a switch.
bool IsSwitch(const std::string& argument)
{
    if (argument.size() < 2)
        return false;
    if (argument[0] == '-')
        return true;
    return argument[0] == '/' && argument.find_first_of("/.", 1) == std::string::npos;
}

}  // namespace

// --- CWinThread ---

CWinThread::CWinThread()
    : m_hThread(nullptr),
      m_nThreadID(0),
      m_bAutoDelete(TRUE),
      m_pMainWnd(nullptr),
      m_msgCur{},
      m_pfnThreadProc(nullptr),
      m_pThreadParams(nullptr),
      m_lastMovePoint{-1, -1},
      m_lastMoveMessage(0)
{
}

CWinThread::CWinThread(AFX_THREADPROC procedure, LPVOID parameter) : CWinThread()
{
    m_pfnThreadProc = procedure;
    m_pThreadParams = parameter;
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    if (m_hThread)
        return FALSE;
    // Held until the fields are set: a short worker may end, and delete this, at once.
    DWORD id = 0;
    const HANDLE thread = ::CreateThread(security, stackSize, &ThreadStart, this, flags | CREATE_SUSPENDED, &id);
    if (!thread)
        return FALSE;
    m_hThread = thread;
    m_nThreadID = id;
    if (!(flags & CREATE_SUSPENDED))
        ::ResumeThread(thread);
    return TRUE;
}

DWORD WINAPI CWinThread::ThreadStart(LPVOID self)
{
    CWinThread* thread = static_cast<CWinThread*>(self);
    DWORD exitCode;
    if (thread->m_pfnThreadProc)
        exitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
    else
        exitCode = DWORD(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
    thread->Delete();
    return exitCode;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return int(m_msgCur.wParam);
}

BOOL CWinThread::OnIdle(LONG)
{
    CWnd::DeleteTempMap();
    return FALSE;
}

bool CWinThread::IsIdleMessage(const MSG& message)
{
    if (message.message == WM_MOUSEMOVE) {
        if (message.pt.x == m_lastMovePoint.x && message.pt.y == m_lastMovePoint.y &&
            message.message == m_lastMoveMessage)
            return false;
        m_lastMovePoint = message.pt;
        m_lastMoveMessage = message.message;
        return true;
    }
    const UINT systemTimer = 0x0118;
    return message.message != WM_PAINT && message.message != systemTimer;
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessageA(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    MSG message = m_msgCur;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return TRUE;
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        MSG waiting;
        while (idle && !PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security)
{
    if (!procedure)
        return nullptr;
    CWinThread* thread = new CWinThread(procedure, parameter);
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

// --- CCommandLineInfo ---

void CCommandLineInfo::ParseParam(LPCTSTR param, BOOL flag, BOOL)
{
    if (flag || !param || !m_strFileName.IsEmpty())
        return;
    m_strFileName = param;
    if (m_nShellCommand == FileNew)
        m_nShellCommand = FileOpen;
}

// --- CWinApp ---

CWinApp::CWinApp(LPCTSTR appName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL)
{
    if (appName) {
        m_appName = appName;
        m_pszAppName = m_appName.c_str();
    }
    m_lpCmdLine = m_commandLine.data();
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

void CWinApp::SetCurrentHandles(int argc, char** argv)
{
    char path[MAX_PATH] = {};
    std::string program;
    if (GetModuleFileNameA(nullptr, path, sizeof path))
        program = path;
    else if (argc > 0 && argv && argv[0])
        program = argv[0];
    m_exeName = BaseName(program);
    m_pszExeName = m_exeName.c_str();
    if (!m_pszAppName || m_appName.empty()) {
        m_appName = m_exeName;
        m_pszAppName = m_appName.c_str();
    }
    m_arguments.clear();
    m_commandLine.clear();
    for (int i = 1; i < argc && argv; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        m_arguments.push_back(argument);
        if (!m_commandLine.empty())
            m_commandLine += ' ';
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos)
            m_commandLine += '"' + argument + '"';
        else
            m_commandLine += argument;
    }
    m_lpCmdLine = m_commandLine.data();
    m_hInstance = GetModuleHandleA(nullptr);
    m_hThread = GetCurrentThread();
    m_nThreadID = GetCurrentThreadId();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        const bool flag = IsSwitch(argument);
        info.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, i + 1 == m_arguments.size());
    }
}

int CWinApp::Run()
{
    if (!m_pMainWnd)
        PostQuitMessage(0);
    return CWinThread::Run();
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app ? g_app->m_hInstance : nullptr;
}

LPCTSTR AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : nullptr;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    return MessageBoxA(main ? main->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->SetCurrentHandles(argc, argv);
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
