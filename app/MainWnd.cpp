#include "app/MainWnd.h"

#include "app/Tovi.h"
#include "app/ToviAccess.h"
#include "media/Recognition.h"
#include "platform/ui/Message.h"

CMainWnd::CMainWnd(int width, int height) : m_pRecognizer(nullptr)
{
    const LPCTSTR className = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    CreateEx(WS_EX_TOPMOST, className, "Tovi - Main Window", WS_POPUP, 0, 0, width, height, nullptr, nullptr);
}

CMainWnd::~CMainWnd()
{
    DestroyWindow();
}

BOOL CMainWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam);
    if (m_pRecognizer && id == GetRecognizerCommandId()) {
        m_pRecognizer->OnNotifyCommand(lParam);
        return TRUE;
    }
    if (m_pRecognizer && id == GetWaveInCommandId()) {
        m_pRecognizer->BufferProcessing(reinterpret_cast<WAVEHDR*>(lParam));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CControlWindow::~CControlWindow()
{
    DestroyWindow();
}

BOOL CControlWindow::CreateControlWindow()
{
    const LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
    return CreateEx(0, className, "ControlWindow", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

LRESULT CControlWindow::OnUser1(WPARAM, LPARAM)
{
    if (CTovi* tovi = GetTovi())
        tovi->OnControl1();
    return 0;
}

LRESULT CControlWindow::OnUser2(WPARAM, LPARAM)
{
    if (CTovi* tovi = GetTovi())
        tovi->OnControl2();
    return 0;
}

LRESULT CControlWindow::OnUser3(WPARAM, LPARAM)
{
    if (CTovi* tovi = GetTovi())
        tovi->OnControl3();
    return 0;
}

LRESULT CControlWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER + 1:
        return OnUser1(wParam, lParam);
    case WM_USER + 2:
        return OnUser2(wParam, lParam);
    case WM_USER + 3:
        return OnUser3(wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
