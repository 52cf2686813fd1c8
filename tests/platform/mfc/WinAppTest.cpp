#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"

namespace {

std::vector<std::string> g_events;

class CMainLike : public CWnd {
public:
    void OnDestroy() override
    {
        g_events.push_back("main destroyed");
        CWnd::OnDestroy();
    }
};

// An application whose start-up is told by the case: what InitInstance does and returns.
class CTestApp : public CWinApp {
public:
    bool initResult = true;
    bool makeMainWindow = false;
    bool closeMainWindow = false;  // posts WM_CLOSE to it
    int quitCode = -1;             // PostQuitMessage at the end of InitInstance when not negative
    int exitOverride = -1;         // ExitInstance's own result when not negative
    bool mainAtExit = false;
    bool mainWindowAliveAtExit = false;
    CMainLike mainWnd;

    BOOL InitInstance() override
    {
        g_events.push_back("init");
        if (makeMainWindow) {
            mainWnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                             nullptr);
            m_pMainWnd = &mainWnd;
        }
        if (closeMainWindow)
            mainWnd.PostMessage(WM_CLOSE);
        if (quitCode >= 0)
            PostQuitMessage(quitCode);
        return initResult;
    }
    int ExitInstance() override
    {
        g_events.push_back("exit");
        mainAtExit = m_pMainWnd != nullptr;
        mainWindowAliveAtExit = ::IsWindow(mainWnd.m_hWnd) != FALSE;
        const int code = CWinApp::ExitInstance();
        return exitOverride >= 0 ? exitOverride : code;
    }
};

class WinAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        g_events.clear();
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        HeadlessReset();
    }
};

char kProgram[] = "/opt/tovi/bin/tovi";

TEST_F(WinAppTest, RunnerFollowsStartUpWithTheLoopOrWithShutDownAlone)
{
    struct Case {
        const char* name;
        bool initResult, makeMain, closeMain;
        int quitCode, exitOverride;
        std::vector<std::string> events;
        bool mainAtExit, mainAliveAtExit;
        int exitCode;
    };
    const Case cases[] = {
        // FALSE: the main window is destroyed, then ExitInstance; the code is the default 0.
        {"false with main", false, true, false, -1, -1, {"init", "main destroyed", "exit"}, false, false, 0},
        {"false alone", false, false, false, -1, -1, {"init", "exit"}, false, false, 0},
        {"false with own code", false, false, false, -1, 4, {"init", "exit"}, false, false, 4},
        // TRUE: the loop runs until WM_QUIT and ends with its code; the window stays.
        {"quit 9", true, true, false, 9, -1, {"init", "exit"}, true, true, 9},
        {"quit then own code", true, true, false, 9, 42, {"init", "exit"}, true, true, 42},
        // Closing the main window ends the loop with 0.
        {"closed", true, true, true, -1, -1, {"init", "main destroyed", "exit"}, false, false, 0},
        // Nothing to run without a main window.
        {"no main", true, false, false, -1, -1, {"init", "exit"}, false, false, 0},
    };
    for (const Case& c : cases) {
        HeadlessReset();
        g_events.clear();
        CTestApp app;
        app.initResult = c.initResult;
        app.makeMainWindow = c.makeMain;
        app.closeMainWindow = c.closeMain;
        app.quitCode = c.quitCode;
        app.exitOverride = c.exitOverride;
        char* argv[] = {kProgram, nullptr};
        EXPECT_EQ(AfxWinMain(1, argv), c.exitCode) << c.name;
        EXPECT_EQ(g_events, c.events) << c.name;
        EXPECT_EQ(app.mainAtExit, c.mainAtExit) << c.name;
        EXPECT_EQ(app.mainWindowAliveAtExit, c.mainAliveAtExit) << c.name;
    }
}

TEST_F(WinAppTest, RunDispatchesWhatWasPostedBeforeTheQuit)
{
    class CCounting : public CWnd {
    public:
        int ticks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_USER + 1 && ++ticks == 3)
                PostQuitMessage(int(wParam));
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    class CLoopApp : public CWinApp {
    public:
        CCounting counting;
        BOOL InitInstance() override
        {
            counting.CreateEx(0, nullptr, "loop", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
            m_pMainWnd = &counting;
            for (int i = 0; i < 3; ++i)
                counting.PostMessage(WM_USER + 1, 6);
            return TRUE;
        }
    };
    CLoopApp app;
    char* argv[] = {kProgram, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 6);
    EXPECT_EQ(app.counting.ticks, 3);
    EXPECT_EQ(app.m_msgCur.message, UINT(WM_QUIT));
}

TEST_F(WinAppTest, WithoutAnApplicationObjectTheEntryFails)
{
    char* argv[] = {kProgram, nullptr};
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(1, argv), -1);
}

TEST_F(WinAppTest, NamesAndCommandLineComeFromTheProgram)
{
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        char a1[] = "a b";
        char a2[] = "-x";
        char a3[] = "/home/u/r.conf";
        char* argv[] = {kProgram, a1, a2, a3, nullptr};
        app.SetCurrentHandles(4, argv);
        // The running program file: this test program.
        EXPECT_STREQ(app.m_pszExeName, "platform_mfc_tests");
        EXPECT_STREQ(app.m_pszAppName, "platform_mfc_tests");
        EXPECT_STREQ(AfxGetAppName(), "platform_mfc_tests");
        EXPECT_STREQ(app.m_lpCmdLine, "\"a b\" -x /home/u/r.conf");
        EXPECT_NE(AfxGetInstanceHandle(), nullptr);
        EXPECT_EQ(app.m_nThreadID, GetCurrentThreadId());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    CWinApp named("Zelk");
    char* argv[] = {kProgram, nullptr};
    named.SetCurrentHandles(1, argv);
    EXPECT_STREQ(named.m_pszAppName, "Zelk");
    EXPECT_STREQ(named.m_lpCmdLine, "");
}

TEST_F(WinAppTest, ParseCommandLineTakesTheFirstArgumentThatIsNoSwitch)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* fileName;
        int shellCommand;
    };
    const Case cases[] = {
        {{}, "", CCommandLineInfo::FileNew},
        {{"report.conf"}, "report.conf", CCommandLineInfo::FileOpen},
        {{"-dde", "/p", "first.ams", "second.conf"}, "first.ams", CCommandLineInfo::FileOpen},
        {{"/dde"}, "", CCommandLineInfo::FileNew},
        // An absolute path of this system is a file, not a switch.
        {{"/home/u/report.conf"}, "/home/u/report.conf", CCommandLineInfo::FileOpen},
        {{"/report.conf"}, "/report.conf", CCommandLineInfo::FileOpen},
        {{"C:\\Reports\\r.conf"}, "C:\\Reports\\r.conf", CCommandLineInfo::FileOpen},
    };
    for (const Case& c : cases) {
        CWinApp app;
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv = {kProgram};
        for (std::string& a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        app.SetCurrentHandles(int(argv.size() - 1), argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_strFileName, c.fileName) << c.fileName;
        EXPECT_EQ(info.m_nShellCommand, c.shellCommand) << c.fileName;
    }
}

TEST_F(WinAppTest, MainWindowIsReachedAndForgottenWithItsObject)
{
    CWinApp app;
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    {
        CWnd main;
        app.m_pMainWnd = &main;
        EXPECT_EQ(AfxGetMainWnd(), &main);
    }
    // An object that goes away without a window leaves no dangling main window.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

std::atomic<int> g_ran{0};

UINT Worker(LPVOID parameter)
{
    ++g_ran;
    return *static_cast<UINT*>(parameter);
}

TEST_F(WinAppTest, WorkerStartedSuspendedRunsOnResumeAndKeepsItsHandle)
{
    g_ran = 0;
    UINT result = 17;
    CWinThread* thread = AfxBeginThread(Worker, &result, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(g_ran, 0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(thread->ResumeThread(), 1u);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeThread(*thread, &code));
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(g_ran, 1);
    EXPECT_NE(thread->m_nThreadID, 0u);
    delete thread;
}

std::atomic<bool> g_deleted{false};

class CWatchedThread : public CWinThread {
public:
    using CWinThread::CWinThread;
    ~CWatchedThread() override { g_deleted = true; }
};

// Posts its thread id back to the main thread as a thread message.
UINT Reporter(LPVOID parameter)
{
    PostThreadMessageA(*static_cast<DWORD*>(parameter), WM_APP + 1, GetCurrentThreadId(), 3);
    return 0;
}

TEST_F(WinAppTest, AutoDeletingWorkerDeletesItselfAndItsMessagesReachTheMainThread)
{
    g_deleted = false;
    DWORD mainThread = GetCurrentThreadId();
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue exists before the worker posts
    auto* thread = new CWatchedThread(Reporter, &mainThread);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_APP + 1));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_NE(msg.wParam, WPARAM(mainThread));
    EXPECT_EQ(msg.lParam, 3);
    while (!g_deleted)
        std::this_thread::yield();
}

class CUiThread : public CWinThread {
public:
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return 5; }
};

TEST_F(WinAppTest, ThreadWithoutFunctionRunsItsInstanceOperations)
{
    CUiThread thread;
    thread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread.CreateThread());
    EXPECT_EQ(WaitForSingleObject(thread.m_hThread, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.m_hThread, &code));
    EXPECT_EQ(code, 5u);
    EXPECT_FALSE(thread.CreateThread());  // one thread per object
}

}  // namespace
