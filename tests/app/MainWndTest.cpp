// The main window's command routing to the recognizer, and the control window.
#include "ScreenTestSupport.h"

#include "FakeRecognition.h"
#include "app/MainWnd.h"
#include "app/Tovi.h"

using namespace screentest;

namespace {

class MainWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetRecognizerCommandId(1964);
        SetWaveInCommandId(1966);
    }
    void TearDown() override
    {
        SetRecognizerCommandId(0);
        SetWaveInCommandId(0);
        ScreenTest::TearDown();
    }
};

TEST_F(MainWindow, IsAHiddenTopmostPopup)
{
    CMainWnd window(640, 480);
    ASSERT_NE(window.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(window.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(window.GetStyle() & WS_POPUP);
    EXPECT_FALSE(window.IsWindowVisible());
    CRect rect;
    window.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 640, 480));
    CString title;
    window.GetWindowText(title);
    EXPECT_STREQ(title, "Tovi - Main Window");
    EXPECT_EQ(window.GetParent(), nullptr);
}

TEST_F(MainWindow, CapturedBuffersAndNotificationsReachTheRecognizerOnceItIsSet)
{
    CMainWnd window(640, 480);
    CFakeRecognition recognizer;
    WAVEHDR header{};
    // Before a recognizer is set, both go to the window's own handling, which takes neither.
    EXPECT_FALSE(window.OnCommand(MAKEWPARAM(1966, 0), reinterpret_cast<LPARAM>(&header)));
    EXPECT_FALSE(window.OnCommand(MAKEWPARAM(1964, 0), 5));

    window.SetRecognizer(&recognizer);
    // The capture thread posts; the main thread's loop hands the buffer over.
    ::PostMessageA(window.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1966, 0), reinterpret_cast<LPARAM>(&header));
    Pump();
    ASSERT_EQ(recognizer.buffers.size(), 1u);
    EXPECT_EQ(recognizer.buffers[0], &header);
    EXPECT_TRUE(window.OnCommand(MAKEWPARAM(1964, 0), 5));
    ASSERT_EQ(recognizer.notifications.size(), 1u);
    EXPECT_EQ(recognizer.notifications[0], 5);
    // Any other id is the window's own.
    EXPECT_FALSE(window.OnCommand(MAKEWPARAM(1965, 0x202), 3));
    EXPECT_EQ(recognizer.buffers.size(), 1u);
    EXPECT_EQ(recognizer.notifications.size(), 1u);
}

class CToviHooks : public CTovi {
public:
    void OnControl1() override { ++calls[0]; }
    void OnControl2() override { ++calls[1]; }
    void OnControl3() override { ++calls[2]; }
    int calls[3] = {0, 0, 0};
};

TEST_F(MainWindow, TheControlWindowCallsTheApplicationsHooks)
{
    delete m_app;
    m_app = nullptr;
    CToviHooks tovi;
    tovi.m_pMainWnd = m_mainWindow;
    ASSERT_TRUE(tovi.m_controlWindow.CreateControlWindow());
    CWnd& control = tovi.m_controlWindow;
    CString title;
    control.GetWindowText(title);
    EXPECT_STREQ(title, "ControlWindow");
    CRect rect;
    control.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 10, 10));
    EXPECT_FALSE(control.IsWindowVisible());
    EXPECT_EQ(control.SendMessage(WM_USER + 2, 1, 2), 0);
    EXPECT_EQ(control.SendMessage(WM_USER + 1, 1, 2), 0);
    EXPECT_EQ(control.SendMessage(WM_USER + 3, 1, 2), 0);
    EXPECT_EQ(tovi.calls[0], 1);
    EXPECT_EQ(tovi.calls[1], 1);
    EXPECT_EQ(tovi.calls[2], 1);
    // The application's own hooks do nothing.
    CTovi plain;
    plain.OnControl2();
}

}  // namespace
