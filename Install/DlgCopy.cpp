#include "Install/DlgCopy.h"

#include "Install/SetupApp.h"
#include "Install/SetupResource.h"
#include "platform/dialogs/Icons.h"
#include "platform/ui/Cursor.h"

namespace {

const UINT_PTR kAnimationTimer = 5;

}  // namespace

CDlgCopy::CDlgCopy(CWnd* parent) : CDialog(IDD_COPY, parent) {}

CDlgCopy::~CDlgCopy()
{
    if (m_worker) {
        WaitForSingleObject(m_worker->m_hThread, INFINITE);
        delete m_worker;
    }
}

BOOL CDlgCopy::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSetupApp* app = GetSetupApp();
    m_animation.SubclassDlgItem(IDC_ANIMATION, this);
    m_progress.SubclassDlgItem(IDC_PROGRESS, this);
    HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_DIALOG));
    SendDlgItemMessage(IDC_ICON_STATIC, STM_SETICON, WPARAM(icon), 0);
    CString cancel = app->GetProductString(10548);
    if (!cancel.IsEmpty())
        SetDlgItemText(IDC_CANCEL_COPY, cancel);
    CString copying = app->GetString(29022), wait = app->GetString(29026);
    if (!copying.IsEmpty() && !wait.IsEmpty())
        SetDlgItemText(IDC_COPY_TEXT, copying + "\n" + wait);
    m_progress.ShowWindow(SW_SHOW);
    m_progress.SetRange(0, 1024);
    app->PrepareTarget();
    // A required space below one kilobyte still divides.
    m_divisor = app->m_requiredSpace > 0 ? app->m_requiredSpace : 1;
    app->m_copyWindow = m_hWnd;
    // A stop that came before this dialog was up.
    if (app->IsStopRequested())
        OnCancelCopy();
    PostMessage(WM_SETUP_STARTCOPY);
    return TRUE;
}

LRESULT CDlgCopy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETUP_ERROR:
        return GetSetupApp()->LogError(int(wParam), int(lParam));
    case WM_SETUP_STARTCOPY:
        if (!m_worker) {
            m_worker = AfxBeginThread(CopyThread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            if (m_worker) {
                m_worker->m_bAutoDelete = FALSE;
                m_worker->ResumeThread();
            } else {
                EndDialog(0);
            }
        }
        return 0;
    case WM_SETUP_PROGRESS:
        OnProgress(ULONGLONG(wParam));
        return 0;
    case WM_SETUP_DONE:
        OnDone(int(wParam));
        return 0;
    case WM_SETUP_STEP:
        OnStep(int(wParam));
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgCopy::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_CANCEL_COPY && HIWORD(wParam) == BN_CLICKED) {
        OnCancelCopy();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgCopy::OnCancelCopy()
{
    CSetupApp* app = GetSetupApp();
    app->CreateDialogFont(this);
    app->ApplyDialogFont(this);
    if (CWnd* button = GetDlgItem(IDC_CANCEL_COPY))
        button->EnableWindow(FALSE);
    m_cancelled = true;
    app->m_copyList.Cancel();
    // The disc copy stops too: it may be the longest part.
    m_discList.Cancel();
}

void CDlgCopy::OnProgress(ULONGLONG bytes)
{
    const int position = int(std::min<ULONGLONG>(bytes / m_divisor, 0x7FFFFFFF));
    if (position == m_lastPosition)
        return;
    m_lastPosition = position;
    m_progress.SetPos(position);
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void CDlgCopy::StartAnimation()
{
    m_timerRunning = SetTimer(kAnimationTimer, 200) != 0;
    m_frame = 0;
}

void CDlgCopy::StopAnimation()
{
    KillTimer(kAnimationTimer);
    m_timerRunning = false;
}

void CDlgCopy::OnTimer(UINT_PTR id)
{
    if (id != kAnimationTimer || !m_timerRunning) {
        CDialog::OnTimer(id);
        return;
    }
    m_frame = m_frame + 1 == 2 ? 0 : m_frame + 1;
    CBitmap& frame = m_frames[m_frame];
    if (!frame.m_hObject)
        frame.Attach(LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_frame ? IDB_COPY_FRAME1 : IDB_COPY_FRAME0)));
    m_animation.SetBitmap(static_cast<HBITMAP>(frame.m_hObject));
}

void CDlgCopy::OnStep(int code)
{
    CSetupApp* app = GetSetupApp();
    switch (code) {
    case 1:
        m_progress.ShowWindow(SW_HIDE);
        if (!m_frames[0].m_hObject)
            m_frames[0].Attach(LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_COPY_FRAME0)));
        m_animation.SetBitmap(static_cast<HBITMAP>(m_frames[0].m_hObject));
        m_animation.ShowWindow(SW_SHOW);
        StartAnimation();
        break;
    case 2:
        m_wait.emplace();
        break;
    case 3:
        m_wait.reset();
        break;
    case 4:
    case 9: {
        CString components = app->GetString(29027), wait = app->GetString(29026);
        if (!components.IsEmpty() && !wait.IsEmpty())
            SetDlgItemText(IDC_COPY_TEXT, components + "\n" + wait);
        break;
    }
    case 7:
        StopAnimation();
        break;
    default:
        break;
    }
}

void CDlgCopy::OnDone(int result)
{
    // The worker's last message: it ends at once, and nothing of this dialog may go while
    // it still runs.
    if (m_worker) {
        WaitForSingleObject(m_worker->m_hThread, INFINITE);
        delete m_worker;
        m_worker = nullptr;
    }
    StopAnimation();
    m_wait.reset();
    GetSetupApp()->m_copyWindow = nullptr;
    EndDialog(m_cancelled ? -1 : result);
}

UINT CDlgCopy::CopyThread(LPVOID dialog)
{
    static_cast<CDlgCopy*>(dialog)->RunWorker();
    return 0;
}

void CDlgCopy::RunWorker()
{
    CSetupApp* app = GetSetupApp();
    HWND window = m_hWnd;
    bool failed = false;
    auto goOn = [&] { return !m_cancelled && !failed; };

    if (goOn()) {
        if (!app->m_copyList.CopyFiles(window, 0)) {
            failed = true;
            ::SendMessageA(window, WM_SETUP_ERROR, 8002, 0);
        }
        OnWorkerStepDone(1);
    }
    if (goOn()) {
        m_discList.SetLog(&app->m_installLog);
        app->AddDiscCopyJob(m_discList);
        if (!m_discList.CopyFiles(window, app->m_copyList.GetTotalSize())) {
            failed = true;
            ::SendMessageA(window, WM_SETUP_ERROR, 29301, 0);
        }
        OnWorkerStepDone(2);
    }
    for (int code : {1, 2, 9})
        ::PostMessageA(window, WM_SETUP_STEP, WPARAM(code), 0);
    struct Step {
        int number;
        BOOL (CSetupApp::*run)();
    };
    const Step steps[] = {{4, &CSetupApp::RegisterUninstall},
                          {5, &CSetupApp::CreateShortcuts},
                          {6, &CSetupApp::WriteProfile}};
    for (const Step& step : steps) {
        if (!goOn())
            break;
        if (!(app->*step.run)())
            failed = true;
        OnWorkerStepDone(step.number);
    }
    if (goOn() && app->m_patchDxMedia) {
        ::PostMessageA(window, WM_SETUP_STEP, 4, 0);
        if (!app->RunDxMediaSetup())
            failed = true;
        OnWorkerStepDone(7);
    }
    app->m_installLog.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi");
    app->m_installLog.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\");
    ::PostMessageA(window, WM_SETUP_STEP, 3, 0);
    ::PostMessageA(window, WM_SETUP_STEP, 7, 0);
    ::PostMessageA(window, WM_SETUP_DONE, failed ? 0 : 1, 0);
    m_discList.Clear();
}
